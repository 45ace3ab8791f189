#pragma once

#include "gui/help/HelpTexts.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace kelvaro {

// One page of the built-in help on pale yellow: the heading (Kop) in one line across the top and
// the text (HelpText) below it. The contents window (HelpMain) makes it, fills it with the topic
// clicked last and places it; Escape closes it and leaves the contents window open.
//
// The window is wide enough for the longest heading in one line. The text lies in a scroll area
// that normally has nothing to scroll; with larger fonts nothing is lost below the edge.
class HelpPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpPage)
public:
    explicit HelpPage(QWidget* parent = nullptr);

    void showTopic(HelpTopic topic);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_kop;
    QScrollArea* m_scroll;
    QLabel* m_helpText;
};

} // namespace kelvaro
