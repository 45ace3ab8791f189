/*
 * Feeds fixed paths and texts to the helpers of PathRoutines and compares each result with an
 * exact string. Three of the tests are table driven: Qt Test runs the slot whose name ends in
 * _data first, then calls its partner once for each row, which fetches the columns by name.
 * folderOf stands apart, because its answer depends on what exists on disk, so it works in a
 * temporary folder of its own. The tests share no state and can run alone or in any order.
 */
#include "store/PathRoutines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvaro;

class TestPathRoutines : public QObject {
    Q_OBJECT

private slots:
    void fileNameOf_data();
    void fileNameOf();
    void folderOf();
    void shortenPath_data();
    void shortenPath();
    void removeText_data();
    void removeText();
};

void TestPathRoutines::fileNameOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // FileNameOf and fileNameOfStoredPath get the same input, and the last two columns differ only
    // where a backslash occurs. The first splits at a slash alone, the second at either separator.
    QTest::addColumn<QString>("stored"); // the name of the same path kept in a file
    QTest::addRow("full path") << "/home/anna/sounds/x.wav"
                               << "x.wav"
                               << "x.wav";
    QTest::addRow("bare name") << "x.wav"
                               << "x.wav"
                               << "x.wav";
    QTest::addRow("folder with trailing separator") << "/home/anna/"
                                                    << ""
                                                    << "";
    QTest::addRow("root file") << "/x.wav"
                               << "x.wav"
                               << "x.wav";
    QTest::addRow("backslash is part of a name here") << "C:\\A\\x.wav"
                                                      << "C:\\A\\x.wav"
                                                      << "x.wav";
    // The last separator of either kind decides for the stored form. Cutting at the slash gives
    // c\Sounds\pong.wav, while the later backslash leaves pong.wav.
    QTest::addRow("both kinds") << "/mnt/c\\Sounds\\pong.wav"
                                << "c\\Sounds\\pong.wav"
                                << "pong.wav";
    QTest::addRow("empty") << ""
                           << ""
                           << "";
}

void TestPathRoutines::fileNameOf()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(QString, stored);
    QCOMPARE(FileNameOf(path), expected);
    QCOMPARE(fileNameOfStoredPath(path), stored);
}

void TestPathRoutines::folderOf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This folder is never created, so the fallback has to be returned without a check that it
    // exists. It is passed with a trailing slash and expected back without one, whereas the folder
    // of a file that was found keeps its slash.
    const QString appDir = dir.path() + QStringLiteral("/program/");
    const QString existing = dir.filePath(QStringLiteral("x.rmf"));
    // Opening for writing creates the file, and its being there is all the lookup needs, so it
    // stays empty.
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString programFolder = dir.path() + QStringLiteral("/program");

    QCOMPARE(FolderOf(existing, appDir), dir.path() + u'/');
    // A wildcard counts as found when a file matches it, here x.rmf. Without that file this case
    // would fall back to the program folder.
    QCOMPARE(FolderOf(dir.filePath(QStringLiteral("*.rmf")), appDir), dir.path() + u'/');
    QCOMPARE(FolderOf(dir.filePath(QStringLiteral("missing.rmf")), appDir), programFolder);
    // A folder is not a file: its own path does not count as the folder of a file.
    QCOMPARE(FolderOf(dir.path(), appDir), programFolder);
    QCOMPARE(FolderOf(QStringLiteral("x.rmf"), appDir), programFolder);
    QCOMPARE(FolderOf(QString(), appDir), programFolder);
    // The root is the one fallback that keeps its slash, since stripping it would leave an empty
    // path.
    QCOMPARE(FolderOf(QStringLiteral("/missing.rmf"), QStringLiteral("/")), QStringLiteral("/"));
}

void TestPathRoutines::shortenPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    const QString birthdays = QStringLiteral("/home/anna/Documents/Reminders/Family/Birthdays.rmf");
    QTest::addRow("shorter than width") << birthdays << 60 << birthdays;
    QTest::addRow("exactly width") << birthdays << int(birthdays.size()) << birthdays;
    // The path has 51 characters and the width is 50, so 46 remain after the four of the root and
    // dots. Dropping /home leaves exactly 46.
    QTest::addRow("one over width")
        << birthdays << int(birthdays.size() - 1)
        << QStringLiteral("/.../anna/Documents/Reminders/Family/Birthdays.rmf");
    // Cuts fall only at separators. Of the 36 characters left, /Reminders/Family/Birthdays.rmf
    // takes 31, and adding /Documents would make 41.
    QTest::addRow("cut in the middle")
        << birthdays << 40 << QStringLiteral("/.../Reminders/Family/Birthdays.rmf");
    // The tail may take width - 4 characters: a separator that begins exactly that many is kept,
    // one further out would make the result one too long.
    const QString b35 = QString(35, u'b');
    QTest::addRow("tail fills the width")
        << QStringLiteral("/music/aaaaaaaaaa/") + b35 << 40 << QStringLiteral("/.../") + b35;
    QTest::addRow("separator just out of reach")
        << QStringLiteral("/music/aaaaaaaaaa/") + b35 + u'b' << 40 << QStringLiteral("/...");
    // Without a root the prefix is only three dots, so the tail may take width - 3 characters: 3 +
    // 17 fills the 20 exactly.
    QTest::addRow("relative path has no root")
        << QStringLiteral("music/") + QString(40, u'x') + QStringLiteral("/alarms/today.wav") << 20
        << QStringLiteral(".../alarms/today.wav");
    QTest::addRow("width smaller than root and dots") << birthdays << 2 << QStringLiteral("/...");
}

void TestPathRoutines::shortenPath()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QString shortened = ShortenPath(path, width);
    QCOMPARE(shortened, expected);
    // The shortest result for a rooted path is four characters long, so the width is a firm limit
    // only from 4 upwards.
    if (width >= 4)
        QVERIFY(shortened.size() <= width);
}

void TestPathRoutines::removeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("expected");
    QTest::addRow("first occurrence only") << "abcabc"
                                           << "bc"
                                           << "aabc";
    QTest::addRow("absent") << "abcabc"
                            << "xy"
                            << "abcabc";
    QTest::addRow("case matters") << "abcabc"
                                  << "BC"
                                  << "abcabc";
    QTest::addRow("empty part") << "abc"
                                << ""
                                << "abc";
    QTest::addRow("whole text") << "abc"
                                << "abc"
                                << "";
    // The part takes one of the two spaces after the h with it. The space before the slash and the
    // remaining one keep the gap of two in front of the bracket.
    QTest::addRow("alarm part of a date line") << "Mon 01-06-1998 / 14:35 h  (Today)"
                                               << "/ 14:35 h "
                                               << "Mon 01-06-1998  (Today)";
}

void TestPathRoutines::removeText()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QFETCH(QString, expected);
    QCOMPARE(RemoveText(text, part), expected);
}

// No test needs a window, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestPathRoutines)
#include "tst_pathroutines.moc"
