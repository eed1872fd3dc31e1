#pragma once

#include <QString>

// The names under which the running program is found on the session bus: its application id as
// the bus name, the object path made from it, and the freedesktop interface it offers there.
namespace BusNames {

inline QString service()
{
    return QStringLiteral("jp.vantrel.Yougo");
}
inline QString path()
{
    return QStringLiteral("/jp/vantrel/Yougo");
}
inline QString interface()
{
    return QStringLiteral("org.freedesktop.Application");
}
// The actions of ActivateAction: a term to look up (one string), and the selected text.
inline QString showTerm()
{
    return QStringLiteral("show-term");
}
inline QString showSelection()
{
    return QStringLiteral("show-selection");
}
// The search dialog opened with a text in its box, as if typed there (one string).
inline QString search()
{
    return QStringLiteral("search");
}

// The search service (vantrel --search-service): a bus name of its own, so that the desktop's
// search starts it, and not the windows, and one object path for each desktop's interface.
inline QString searchService()
{
    return QStringLiteral("jp.vantrel.Yougo.SearchProvider");
}
inline QString gnomeSearchPath()
{
    return QStringLiteral("/jp/vantrel/Yougo/SearchProvider");
}
inline QString krunnerPath()
{
    return QStringLiteral("/jp/vantrel/Yougo/KRunner");
}
// The icon that the desktop shows beside each result: the program's, by its application id.
inline QString iconName()
{
    return QStringLiteral("jp.vantrel.Yougo");
}

} // namespace BusNames
