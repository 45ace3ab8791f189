// The two ways into the editor: a new message, and an existing record (LoadEditor).
#include "gui/messages/EditorOpening.h"

#include "gui/messages/Editor.h"
#include "store/MessageFile.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelvaro {

void Editor::prepareNewMessage()
{
    Alarm_Time_Text->setText(QStringLiteral("00:00"));
    Delete_Button->hide();
    m_state.EditDate = m_ctx.clock.today();
    Message_Title->clear();
    Message_Body->clear();
}

void Editor::loadRecord()
{
    SharedState& s = m_state;
    const int i = s.CurrentMessage;
    MessageTable& m = s.Messages;
    const DateLocale& locale = m_ctx.locale;

    // A daily message shows no advance warning, and keeps none in the table.
    if (m(i, Field::Repeat).toText(locale) == u"DAYLY")
        m(i, Field::AdvanceDays) = qint16(0);
    // Copied before anything that can show a box, and the editor filled from the copy: while a
    // box is up the clock may roll the board over and re-sort the table under row i.
    m_loaded = m.row(i);
    m_editsRecord = true;
    const auto field = [this](int f) -> const Value& { return m_loaded[f - 1]; };

    s.EditDate = field(Field::Date).toDate(locale);
    Message_Title->setText(field(Field::Title).toText(locale));
    // The file keeps line breaks as CR LF; the box shows each as one break.
    Message_Body->setPlainText(
        field(Field::Body).toText(locale).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QString repeat = field(Field::Repeat).toText(locale);
    selectRepeat(repeat);
    const QString birthYear = field(Field::BirthYear).toText(locale);
    if (repeat == u"YEARLY" && !birthYear.isEmpty()) {
        Is_Birthday->setChecked(true);
        Year_Of_Birth->setText(birthYear);
    }
    showAdvanceDays(field(Field::AdvanceDays).toText(locale));

    const Value& alarmTime = field(Field::AlarmTime);
    if (!alarmTime.isBlank() && !alarmTime.isNull()) {
        Alarm_Time_Text->setEnabled(true);
        s.EditAlarmTime = alarmTime.toText(locale);
        const QString sound = field(Field::AlarmSound).toText(locale);
        if (sound.isEmpty())
            m_ctx.ui.messageBox(QStringLiteral("No alarm sound specified"), UserInterface::Ok);
        else if (FileExists(sound))
            s.AlarmSoundFile = sound;
        else
            m_ctx.ui.messageBox(
                QStringLiteral("Alarm sound specified does not exist, default used"),
                UserInterface::Ok);
    } else {
        s.EditAlarmTime = QStringLiteral("00:00");
    }
    Alarm_Time_Text->setText(s.EditAlarmTime);
}

void execEditor(Editor& editor)
{
    editor.exec();
}

void LoadEditor(StoreContext& ctx, Sound& sound, QWidget* parent, const ShowEditor& show)
{
    const int i = ctx.state.CurrentMessage;
    if (i < 1 || i > ctx.state.MessageCount)
        return;
    Editor editor(ctx, sound, parent);
    editor.loadRecord();
    show(editor);
}

void openNewMessage(StoreContext& ctx, Sound& sound, QWidget* parent, const ShowEditor& show)
{
    ReadOptions(ctx);
    ctx.state.AutoClose = false;
    ctx.state.NewMessage = true;
    ctx.state.EditAlarmTime = QStringLiteral("00:00");
    Editor editor(ctx, sound, parent);
    editor.prepareNewMessage();
    show(editor);
}

} // namespace kelvaro
