// The threads this process runs now.
#pragma once

#include <QDir>

namespace korva::test {

/// The threads of this process, from /proc: a worker joined is no longer counted.
inline qsizetype threadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

} // namespace korva::test
