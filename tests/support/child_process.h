#pragma once
// What a helper process of the tests tells its parent: lines on stdout,
// flushed at once (the parent may kill it any moment), and a failure on
// stderr with exit code 2.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace vurn::test {

[[noreturn]] inline void exitWithFailure(const QString& why) {
    std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(2);
}

inline void tellParent(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

}  // namespace vurn::test
