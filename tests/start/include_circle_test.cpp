// The start-up files include one another one way only: the navigator and the
// login window reach the main window through the small interfaces below it,
// so no file of src/start/ includes, even through others, one that includes it.
// A header and its source file count as one.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Graph = QMap<QString, QSet<QString>>;

Graph startIncludes() {
    const QDir dir(QStringLiteral(VURN_SOURCE_DIR "/src/start"));
    const QRegularExpression include(QStringLiteral("^#include \"start/([^\"]+)\\.(h|cpp)\""),
                                     QRegularExpression::MultilineOption);
    Graph g;
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        QSet<QString>& to = g[f.completeBaseName()];
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString unit = m.next().captured(1);
            if (unit != f.completeBaseName()) to.insert(unit);
        }
    }
    return g;
}

// A circle through `unit`, as the units on it; empty when there is none.
QStringList circleFrom(const Graph& g, const QString& unit, QStringList path, QSet<QString>& done) {
    for (const QString& next : g.value(unit)) {
        if (path.contains(next)) return path.mid(path.indexOf(next)) << next;
        if (done.contains(next)) continue;
        if (QStringList c = circleFrom(g, next, path + QStringList{next}, done); !c.isEmpty()) return c;
    }
    done.insert(unit);
    return {};
}

}  // namespace

TEST(StartIncludes, RunOneWayOnly) {
    const Graph g = startIncludes();
    ASSERT_TRUE(g.contains(QStringLiteral("MDIFrmMAIN"))) << "source tree not found";
    EXPECT_TRUE(g.value(QStringLiteral("MDIFrmMAIN")).contains(QStringLiteral("FrmAADH")));
    QSet<QString> done;
    for (auto it = g.cbegin(); it != g.cend(); ++it) {
        const QStringList circle = circleFrom(g, it.key(), {it.key()}, done);
        EXPECT_TRUE(circle.isEmpty()) << circle.join(QStringLiteral(" -> ")).toStdString();
    }
}
