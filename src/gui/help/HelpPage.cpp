#include "gui/help/HelpPage.h"

#include "gui/widgets/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvaro {

namespace {

constexpr int ClientWidth = 6690;
constexpr int ClientHeight = 6225;
constexpr int Margin = 120;
const QColor PaleYellow(0xFF, 0xFF, 0xC0);

// A list item: a numbered step ("2. Type a title") or a term and its meaning ("Notes - a
// notebook"). Its wrapped lines are indented under its text, so the items stand apart.
int hangingIndent(const QString& line, const QFontMetrics& metrics)
{
    const QRegularExpression step(QStringLiteral("^\\d+\\. "));
    if (const QRegularExpressionMatch match = step.match(line); match.hasMatch())
        return metrics.horizontalAdvance(match.captured());
    if (line.contains(QStringLiteral(" - ")))
        return 2 * metrics.horizontalAdvance(u'M');
    return 0;
}

// The page text as the label shows it: one block a line, so an empty line stays between
// paragraphs, and list items with a hanging indent.
QString pageHtml(const QString& text, const QFontMetrics& metrics)
{
    QString html;
    for (const QString& line : text.split(u'\n')) {
        const int indent = hangingIndent(line, metrics);
        html += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:0px; margin-left:%1px; "
                               "text-indent:-%1px\">%2</p>")
                    .arg(indent)
                    .arg(line.isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped());
    }
    return html;
}

} // namespace

HelpPage::HelpPage(QWidget* parent)
    // A fixed size: nothing to enlarge.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_kop(new QLabel(this)), m_scroll(new QScrollArea(this)), m_helpText(new QLabel)
{
    setObjectName(QStringLiteral("HelpPage"));
    setWindowTitle(QStringLiteral("Kelvaro Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, PaleYellow);
    yellow.setColor(QPalette::Base, PaleYellow);
    setPalette(yellow);
    setAutoFillBackground(true);

    const Twips twips(logicalDpiY());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips.toPixels(Margin), twips.toPixels(Margin),
                               twips.toPixels(Margin), twips.toPixels(Margin));
    layout->setSpacing(twips.toPixels(Margin));

    m_kop->setObjectName(QStringLiteral("Kop"));
    m_kop->setTextFormat(Qt::PlainText);
    m_kop->setAlignment(Qt::AlignCenter);
    QFont kopFont = m_kop->font();
    kopFont.setPointSizeF(13.5);
    m_kop->setFont(kopFont);
    layout->addWidget(m_kop);

    m_helpText->setObjectName(QStringLiteral("HelpText"));
    m_helpText->setTextFormat(Qt::RichText);
    m_helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_helpText->setWordWrap(true);
    m_scroll->setObjectName(QStringLiteral("HelpTextArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_helpText);
    // The one place that takes the focus: the arrow and page keys scroll a long text.
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_scroll, 1);

    // Every heading in one line, so the window keeps one width from topic to topic.
    const QFontMetrics kopMetrics(kopFont);
    int widest = 0;
    for (HelpTopic topic : AllHelpTopics)
        widest = qMax(widest, kopMetrics.horizontalAdvance(helpPageText(topic).heading));
    const int width = widest + 2 * twips.toPixels(Margin) + kopMetrics.averageCharWidth();
    setFixedSize(qMax(twips.toPixels(ClientWidth), width), twips.toPixels(ClientHeight));
}

void HelpPage::showTopic(HelpTopic topic)
{
    const HelpPageText page = helpPageText(topic);
    m_kop->setText(page.heading);
    m_helpText->setText(pageHtml(page.text, m_helpText->fontMetrics()));
    m_scroll->ensureVisible(0, 0);
    m_scroll->setFocus();
}

void HelpPage::closeEvent(QCloseEvent* event)
{
    // Back to the contents, where the next topic is chosen.
    if (QWidget* contents = parentWidget(); contents && contents->isVisible())
        contents->activateWindow();
    QWidget::closeEvent(event);
}

void HelpPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvaro
