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

    s.EditDate = m(i, Field::Date).toDate(locale);
    Message_Title->setText(m(i, Field::Title).toText(locale));
    // The file keeps line breaks as CR LF; the box shows each as one break.
    Message_Body->setPlainText(
        m(i, Field::Body).toText(locale).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QString repeat = m(i, Field::Repeat).toText(locale);
    selectRepeat(repeat);
    const QString birthYear = m(i, Field::BirthYear).toText(locale);
    if (repeat == u"YEARLY" && !birthYear.isEmpty()) {
        Is_Birthday->setChecked(true);
        Year_Of_Birth->setText(birthYear);
    }
    if (repeat == u"DAYLY")
        m(i, Field::AdvanceDays) = qint16(0);
    Advance_Days->setText(m(i, Field::AdvanceDays).toText(locale));
    // Taken before any box below: while one is up the clock may re-sort the table under row i.
    m_loaded = m.row(i);
    m_editsRecord = true;

    if (!m(i, Field::AlarmTime).isBlank() && !m(i, Field::AlarmTime).isNull()) {
        Alarm_Time_Text->setEnabled(true);
        s.EditAlarmTime = m(i, Field::AlarmTime).toText(locale);
        const QString sound = m(i, Field::AlarmSound).toText(locale);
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

void OpenNewMessage(StoreContext& ctx, Sound& sound, QWidget* parent, const ShowEditor& show)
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
