#pragma once

#include "store/Settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

namespace kelvaro::test {

// A copy of the real program in a folder of its own, as a returning user has it: its sounds,
// settings, one message ("Dentist", today) and notes, so that it starts straight into its board
// without asking anything. It gets a home of its own, so nothing of this machine's user is read or
// changed; which display it meets is the test's to say.
class ProgramCopy {
public:
    // executable: the built program; adjust: any setting the test wants other than the defaults.
    explicit ProgramCopy(const QString& executable,
                         const std::function<void(SharedState&)>& adjust = {})
    {
        program = folder.filePath(QStringLiteral("Kelvaro"));
        QFile::copy(executable, program);
        const QString built = QFileInfo(executable).path();
        for (const char* sound : {"Bbbbeep.wav", "pong.wav"})
            QFile::copy(built + u'/' + QLatin1StringView(sound),
                        folder.filePath(QLatin1StringView(sound)));
        SharedState settings;
        settings.AppDir = folder.path() + u'/';
        applyDefaultSettings(settings);
        settings.RemoveOutdatedOption = false;
        if (adjust)
            adjust(settings);
        write(QStringLiteral("Kelvaro.dat"),
              formatSettings(settings, QDate::currentDate()).toUtf8());
        write(QStringLiteral("Kelvaro.rmf"),
              "#" + QDate::currentDate().toString(Qt::ISODate).toLatin1() +
                  "#\r\n\"Dentist\"\r\n\"\"\r\n\"ONCE\"\r\n\"\"\r\n\"\"\r\n14\r\n\"\"\r\n\"\"\r\n"
                  "\"\"\r\n");
        write(QStringLiteral("Notes.dat"), "\"\"\r\n");
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString runtimeDir() const { return home.filePath(QStringLiteral("runtime")); }

    // This machine's environment with the program's own home and no display, platform or desktop
    // session of the machine's: the test adds the one it sets up.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY",
                                 "XDG_SESSION_TYPE", "QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP"})
            env.remove(QLatin1StringView(name));
        return env;
    }

    void start(QProcess& process, const QProcessEnvironment& env,
               const QStringList& arguments = {}) const
    {
        process.setProcessEnvironment(env);
        process.start(program, arguments);
    }

    QTemporaryDir folder;
    QTemporaryDir home;
    QString program;
};

} // namespace kelvaro::test
