#pragma once

#include <QByteArray>
#include <QtGlobal>

// Whether the tests run under continuous integration: exactly CI=true, as the shell tests read it.
// Under CI a test that lacks what it needs fails instead of skipping; any other value of CI, or
// none, is an ordinary run.
inline bool runningUnderCi()
{
    return qgetenv("CI") == "true";
}
