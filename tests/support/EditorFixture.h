#pragma once

#include "gui/messages/Editor.h"
#include "support/Controls.h"
#include "support/FakeSound.h"
#include "support/StoreFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace kelvaro::test {

// A message editor over a fresh shared state (15 March 2026, Dutch dates), shown without waiting
// for it to close: a test fills it, presses its buttons and reads the table, the file and the
// boxes the store showed.
struct EditorFixture : StoreFixture {
    EditorFixture()
    {
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        state.AlarmSoundFile = QStringLiteral("/sounds/Bbbbeep.wav");
    }

    // Opened as the "New Message" command opens it.
    Editor& openNew()
    {
        state.NewMessage = true;
        state.EditAlarmTime = QStringLiteral("00:00");
        editor = std::make_unique<Editor>(ctx, sound);
        editor->prepareNewMessage();
        editor->show();
        return *editor;
    }
    // Opened on record i, as a double-click or the message list opens it.
    Editor& openRecord(int i)
    {
        state.CurrentMessage = static_cast<qint16>(i);
        state.NewMessage = false;
        editor = std::make_unique<Editor>(ctx, sound);
        editor->loadRecord();
        editor->show();
        return *editor;
    }

    template <typename T> T* child(const QString& name) { return controlOf<T>(editor.get(), name); }
    QLineEdit* line(const QString& name) { return child<QLineEdit>(name); }
    QPushButton* button(const QString& name) { return child<QPushButton>(name); }
    QRadioButton* option(const QString& name) { return child<QRadioButton>(name); }
    QPlainTextEdit* body() { return child<QPlainTextEdit>(QStringLiteral("Message_Body")); }
    void click(const QString& name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void setTitle(const QString& text) { line(QStringLiteral("Message_Title"))->setText(text); }
    // Closed by one of its own ways, and how: Accepted after a save, Rejected otherwise.
    bool closed() const { return !editor->isVisible(); }

    // Field f of record i as text.
    QString field(int i, int f) const { return state.Messages(i, f).toText(locale); }

    FakeSound sound;
    std::unique_ptr<Editor> editor;
};

} // namespace kelvaro::test
