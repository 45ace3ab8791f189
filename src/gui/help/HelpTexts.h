#pragma once

#include <QString>

namespace kelvaro {

// The pages of the built-in help, in the order the contents window lists them.
enum class HelpTopic {
    WhatIsKelvaro,
    General,
    NewMessage,
    ListAndEdit,
    SimpleAlarm,
    Notes,
    MessageDefaults,
    ProgramOptions,
    MenuBar,
    ClockIcon,
    Sync,
    ContactingTheAuthor,
};

inline constexpr HelpTopic AllHelpTopics[] = {
    HelpTopic::WhatIsKelvaro,   HelpTopic::General,        HelpTopic::NewMessage,
    HelpTopic::ListAndEdit,     HelpTopic::SimpleAlarm,    HelpTopic::Notes,
    HelpTopic::MessageDefaults, HelpTopic::ProgramOptions, HelpTopic::MenuBar,
    HelpTopic::ClockIcon,       HelpTopic::Sync,           HelpTopic::ContactingTheAuthor,
};

struct HelpPageText {
    QString heading;
    // Paragraphs are separated by an empty line, the items of a list by a single line break. A
    // line is never broken by hand: the page wraps it, a list item under its own text.
    QString text;
};

// The heading and the text of topic's page. All pages live in HelpTexts.cpp, so that they can be
// read and corrected in one place.
HelpPageText helpPageText(HelpTopic topic);

} // namespace kelvaro
