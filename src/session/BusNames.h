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

} // namespace BusNames
