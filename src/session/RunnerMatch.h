#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

class QDBusArgument;

// The records of KRunner's D-Bus runner interface (org.kde.krunner1), as it reads them.

// One result of Match, (sssida{sv}) on the bus.
struct RunnerMatch {
    // The kinds of match KRunner knows; it lists exact matches first.
    static constexpr int kPossibleMatch = 20;
    static constexpr int kExactMatch = 100;

    QString id;
    QString text;
    QString iconName;
    int type = kPossibleMatch;
    double relevance = 0;
    QVariantMap properties; // "subtext", "actions", …
};

// One action that a match offers besides its default, (sss) on the bus.
struct RunnerAction {
    QString id;
    QString text;
    QString iconName;
};

QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action);

// Makes both records, and lists of them, known to Qt's D-Bus type system.
void registerRunnerTypes();

Q_DECLARE_METATYPE(RunnerMatch)
Q_DECLARE_METATYPE(RunnerAction)
