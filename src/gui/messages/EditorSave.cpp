// How the editor ends: OK writes the record and saves, Delete removes it, Cancel drops the edits.
#include "gui/messages/Editor.h"
#include "platform/Sound.h"
#include "store/ListMaintenance.h"
#include "store/MessageFile.h"
#include "store/RecordIdentity.h"
#include "store/Recurrence.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kelvaro {

int Editor::appendRow()
{
    SharedState& s = m_state;
    if (s.MessageCount >= MessageTable::rows) {
        m_ctx.ui.messageBox(
            QStringLiteral("The message list is full: Kelvaro keeps at most %1 messages, so this "
                           "message cannot be saved. Your text stays in the editor; copy it if "
                           "you want to keep it, then remove messages you no longer need from "
                           "the message list.")
                .arg(MessageTable::rows),
            UserInterface::Ok | UserInterface::Exclamation);
        return 0;
    }
    ++s.MessageCount;
    s.CurrentMessage = s.MessageCount;
    // A slot freed by a deletion holds nulls; a new message starts from nothing.
    s.Messages.row(s.CurrentMessage).fill(QString());
    return s.CurrentMessage;
}

// The record the edits go to: a new one at the end, or the loaded one wherever a rebuild of the
// board has moved it meanwhile. 0 when there is no room for a new one.
int Editor::rowToSave(bool* appended, bool* gone)
{
    *appended = true;
    *gone = false;
    if (m_state.NewMessage)
        return appendRow();
    const int row = findRecord(m_state, m_ctx.locale, m_loaded, m_state.CurrentMessage);
    if (row > 0) {
        *appended = false;
        m_state.CurrentMessage = static_cast<qint16>(row);
        return row;
    }
    *gone = true;
    return appendRow();
}

QString Editor::birthYearToSave()
{
    if (selectedKeyword() != u"YEARLY" || !Is_Birthday->isChecked())
        return {};
    if (Value(Year_Of_Birth->text()).isNumeric())
        return Year_Of_Birth->text();
    m_ctx.ui.messageBox(QStringLiteral("Non-numeric value entered for year of birth calculation... "
                                       "Message will be saved but calculation not enabled"),
                        UserInterface::Ok);
    return {};
}

void Editor::writeRecord(int row, const QString& birthYear)
{
    MessageTable& m = m_state.Messages;
    m(row, Field::Date) = m_state.EditDate;
    m(row, Field::Title) = Message_Title->text();
    // Line breaks are kept as the message file writes them.
    m(row, Field::Body) = Message_Body->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    const QString keyword = selectedKeyword();
    if (!keyword.isEmpty()) {
        m(row, Field::Repeat) = keyword;
        m(row, Field::BirthYear) = birthYear;
    }
    m(row, Field::AdvanceDays) = Advance_Days->text();
    const bool alarm = Alarm_Time_Text->isEnabled();
    m(row, Field::AlarmTime) = alarm ? m_state.EditAlarmTime : QString();
    m(row, Field::AlarmSound) = alarm ? m_state.AlarmSoundFile : QString();
    m(row, Field::Reserved10) = QString();
}

void Editor::OK_Click()
{
    if (!takeTypedDate())
        return;
    if (!m_state.EditDate.isValid() ||
        (Message_Title->text().isEmpty() && Message_Body->toPlainText().isEmpty())) {
        const auto answer = m_ctx.ui.messageBox(
            QStringLiteral("Date invalid or no message entered. Please try again"),
            UserInterface::RetryCancel | UserInterface::Exclamation,
            QStringLiteral("Message not saved"));
        if (answer == UserInterface::Answer::Cancel)
            reject();
        return;
    }
    // Every word to the user comes before the record is found, and nothing between finding and
    // writing it: the clock ticks on under a box, and a new day rolls the board over and
    // re-sorts the table, so a place found before the box may hold another record after it.
    const QString birthYear = birthYearToSave();
    bool appended = false;
    bool gone = false;
    const int row = rowToSave(&appended, &gone);
    if (row == 0)
        return;
    writeRecord(row, birthYear);
    const MessageTable::Row& written = m_state.Messages.row(row);
    const MessageChange change =
        appended ? MessageChange::append(written) : MessageChange::replace(m_loaded, written);
    AdvanceRepeats(m_ctx);
    SortMessages(m_ctx);
    // A failed save has told the user; the message stays in the table, so the board shows it and
    // "Save Message File As..." can still keep it.
    saveMessageChange(m_ctx, change);
    if (gone)
        m_ctx.ui.messageBox(QStringLiteral("The message you were editing is no longer in the "
                                           "message list. It was saved as a new message."),
                            UserInterface::Ok | UserInterface::Information);
    if (daysUntilEditDate() <= Value(Advance_Days->text()).leadingNumber() || Was_Visible)
        m_state.MessagesChanged = true;
    accept();
}

void Editor::sayRecordGone()
{
    m_ctx.ui.messageBox(QStringLiteral("The message you were editing is no longer in the message "
                                       "list. Nothing was deleted."),
                        UserInterface::Ok | UserInterface::Information);
}

void Editor::Delete_Button_Click()
{
    // The edits are dropped either way, a date typed into the box with them.
    Handmatig = false;
    SharedState& s = m_state;
    const int row =
        m_editsRecord ? findRecord(s, m_ctx.locale, m_loaded, s.CurrentMessage) : s.CurrentMessage;
    if (row < 1 || row > s.MessageCount) {
        sayRecordGone();
        reject();
        return;
    }
    const QString date = m_ctx.locale.shortDate(s.Messages(row, Field::Date).toDate(m_ctx.locale));
    const auto answer = m_ctx.ui.messageBox(
        QStringLiteral("Delete message ") + date + QStringLiteral(", ") +
            s.Messages(row, Field::Title).toText(m_ctx.locale) + u'?',
        UserInterface::YesNo | UserInterface::Question | UserInterface::DefaultButton2,
        QStringLiteral("Please confirm"));
    if (answer == UserInterface::Answer::Yes) {
        // Found again: the clock may have re-sorted the table while the question was up.
        const int again =
            m_editsRecord ? findRecord(s, m_ctx.locale, m_loaded, row) : s.CurrentMessage;
        if (again < 1 || again > s.MessageCount) {
            sayRecordGone();
            reject();
            return;
        }
        const MessageChange change = MessageChange::remove(s.Messages.row(again));
        s.CurrentMessage = static_cast<qint16>(again);
        DeleteMessage(s);
        saveMessageChange(m_ctx, change);
        s.MessagesChanged = true;
    }
    reject();
}

void Editor::Cancel_Click()
{
    Handmatig = false;
    m_sound.beep();
    reject();
}

} // namespace kelvaro
