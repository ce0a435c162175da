/*
 * Finds a template file by name, parses its JSON and returns a checked ReportTemplate. A small
 * reader does the typed access: a missing or null value falls back to a default, while a value of
 * the wrong kind throws a TemplateError that names the template. Parsing runs in a fixed order
 * because later parts use earlier ones, such as subtitles the base font size and heading bands the
 * columns. Table and column names are checked here for their form only. The template folder is
 * process-wide state that can be overridden.
 */
#include "platform/report/report_template.h"

#include "base/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <initializer_list>

namespace vurn::platform::report {

// The QString is kept beside the base class's UTF-8 copy, so the message can be shown without
// converting it back.
TemplateError::TemplateError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

// Width in millimetres as the paper lies: A3 landscape gives 420, A4 portrait 210.
double ReportTemplate::pageWidth() const {
    const double shortSide = paper == Paper::A3 ? 297 : 210;
    const double longSide = paper == Paper::A3 ? 420 : 297;
    return orientation == Orientation::Portrait ? shortSide : longSide;
}

// The counterpart of pageWidth with the sides swapped: A3 landscape gives 297, A4 portrait 297.
double ReportTemplate::pageHeight() const {
    const double shortSide = paper == Paper::A3 ? 297 : 210;
    const double longSide = paper == Paper::A3 ? 420 : 297;
    return orientation == Orientation::Portrait ? longSide : shortSide;
}

namespace {

// Reading one template; every error names the template and the place.
class Reader {
public:
    explicit Reader(const QString& name) : name_(name) {}

    // Being noreturn lets functions such as align and format end in a call to fail without a
    // return value after it.
    [[noreturn]] void fail(const QString& what) const {
        throw TemplateError(QStringLiteral("%1: %2").arg(name_.isEmpty() ? QStringLiteral("模板") : name_, what));
    }

    // Unknown keys are refused, so a misspelt key shows at once.
    void onlyKeys(const QJsonObject& o, std::initializer_list<const char*> keys, const QString& where) const {
        QSet<QString> allowed;
        for (const char* k : keys) allowed.insert(QString::fromLatin1(k));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key())) fail(QStringLiteral("%1 中有未知的项 \"%2\"").arg(where, it.key()));
    }

    // A missing key and an explicit null both yield the default; an empty string is a value of its
    // own and is returned as it stands.
    QString string(const QJsonObject& o, const char* key, const QString& def = QString()) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return def;
        if (!v.isString()) fail(QStringLiteral("\"%1\" 应为文字").arg(QLatin1String(key)));
        return v.toString();
    }

    double number(const QJsonObject& o, const char* key, double def) const {
        // Zero passes this check, so a caller that needs a positive number has to test for it, as
        // parseTemplate does for the row heights.
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return def;
        if (!v.isDouble() || v.toDouble() < 0) fail(QStringLiteral("\"%1\" 应为不小于 0 的数").arg(QLatin1String(key)));
        return v.toDouble();
    }

    bool boolean(const QJsonObject& o, const char* key, bool def) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return def;
        if (!v.isBool()) fail(QStringLiteral("\"%1\" 应为 true 或 false").arg(QLatin1String(key)));
        return v.toBool();
    }

    QJsonArray array(const QJsonObject& o, const char* key) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return {};
        if (!v.isArray()) fail(QStringLiteral("\"%1\" 应为列表").arg(QLatin1String(key)));
        return v.toArray();
    }

    // Unlike the readers above there is no default here: a missing or null value is an error, so
    // optional objects must be tested before the call.
    QJsonObject object(const QJsonValue& v, const QString& where) const {
        if (!v.isObject()) fail(QStringLiteral("%1 应为对象").arg(where));
        return v.toObject();
    }

    // Table and column names: letters, digits and underscores only. They are
    // checked against the schema catalogue when the template is run.
    QString identifier(const QString& text, const QString& where) const {
        // Trimmed and upper-cased, so " je " becomes "JE" and field names can later be compared
        // with plain ==.
        const QString t = text.trimmed().toUpper();
        if (t.isEmpty()) fail(QStringLiteral("%1 缺少名称").arg(where));
        for (QChar c : t)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
                fail(QStringLiteral("%1 的名称 \"%2\" 不合规").arg(where, text));
        return t;
    }

    // An absent alignment arrives as an empty text and means left. The words are matched with
    // case, so "Left" is refused.
    Align align(const QString& text, const QString& where) const {
        if (text.isEmpty() || text == QLatin1String("left")) return Align::Left;
        if (text == QLatin1String("center")) return Align::Center;
        if (text == QLatin1String("right")) return Align::Right;
        fail(QStringLiteral("%1 的对齐 \"%2\" 应为 left、center 或 right").arg(where, text));
    }

    // An empty text means plain text, which makes "format" optional for a column.
    Format format(const QString& text, const QString& where) const {
        if (text.isEmpty() || text == QLatin1String("text")) return Format::Text;
        if (text == QLatin1String("amount")) return Format::Amount;
        if (text == QLatin1String("quantity")) return Format::Quantity;
        if (text == QLatin1String("price")) return Format::Price;
        if (text == QLatin1String("date")) return Format::Date;
        if (text == QLatin1String("integer")) return Format::Integer;
        fail(QStringLiteral("%1 的格式 \"%2\" 未知").arg(where, text));
    }

    // Serves both the head and the footer, which share one shape: a list of rows, each a list of
    // field objects. The place given in errors counts from 1.
    std::vector<HeadRow> headRows(const QJsonArray& rows, const QString& where) const {
        std::vector<HeadRow> out;
        for (int r = 0; r < rows.size(); ++r) {
            if (!rows[r].isArray()) fail(QStringLiteral("%1 第 %2 行应为列表").arg(where).arg(r + 1));
            HeadRow row;
            const QJsonArray fields = rows[r].toArray();
            for (int f = 0; f < fields.size(); ++f) {
                const QString at = QStringLiteral("%1 第 %2 行第 %3 项").arg(where).arg(r + 1).arg(f + 1);
                const QJsonObject o = object(fields[f], at);
                onlyKeys(o, {"label", "text", "width", "align", "bold"}, at);
                HeadField h;
                h.label = string(o, "label");
                h.text = string(o, "text");
                // A width left out is stored as 0.
                h.width = number(o, "width", 0);
                h.align = align(string(o, "align"), at);
                h.bold = boolean(o, "bold", false);
                row.push_back(h);
            }
            out.push_back(row);
        }
        return out;
    }

    // Reads an object such as {"BH": "BH"} as name pairs, with both sides put through identifier.
    // The order is that of QJsonObject, which sorts by key, and not the order written in the file.
    std::vector<std::pair<QString, QString>> pairs(const QJsonValue& v, const QString& where) const {
        std::vector<std::pair<QString, QString>> out;
        if (v.isUndefined() || v.isNull()) return out;
        const QJsonObject o = object(v, where);
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isString()) fail(QStringLiteral("%1 的 \"%2\" 应为文字").arg(where, it.key()));
            out.emplace_back(identifier(it.key(), where), identifier(it.value().toString(), where));
        }
        return out;
    }

    QuerySpec query(const QJsonValue& v, const QString& where) const {
        QuerySpec q;
        // A query left out gives a default QuerySpec, which readReportData skips when isSet() is
        // false.
        if (v.isUndefined() || v.isNull()) return q;
        const QJsonObject o = object(v, where);
        onlyKeys(o, {"from", "where", "lookups", "orderBy"}, where);
        // "from" is required once the query exists: a missing one reads as an empty string, which
        // identifier refuses.
        q.from = identifier(string(o, "from"), where);
        q.where = pairs(o.value(QLatin1String("where")), where + QStringLiteral(" 的 where"));
        const QJsonArray lookups = array(o, "lookups");
        for (int i = 0; i < lookups.size(); ++i) {
            const QString at = QStringLiteral("%1 的第 %2 个 lookup").arg(where).arg(i + 1);
            const QJsonObject lo = object(lookups[i], at);
            onlyKeys(lo, {"table", "match", "columns"}, at);
            Lookup l;
            l.table = identifier(string(lo, "table"), at);
            l.match = pairs(lo.value(QLatin1String("match")), at);
            // Without a pair every key would be the same empty text, and each row would be given
            // the lookup table's first record.
            if (l.match.empty()) fail(QStringLiteral("%1 缺少 match").arg(at));
            // An entry that is not a string converts to an empty one, so identifier reports it as
            // a missing name.
            for (const QJsonValue c : array(lo, "columns")) l.columns << identifier(c.toString(), at);
            q.lookups.push_back(l);
        }
        // A leading "-" sorts that column from the highest value down.
        for (const QJsonValue c : array(o, "orderBy")) {
            // The sign is taken off before the name is checked, since identifier would refuse it,
            // and is then put back: "-rq" is stored as "-RQ". The reader of the query splits it
            // off again.
            const QString name = c.toString().trimmed();
            const bool descending = name.startsWith(u'-');
            q.orderBy << (descending ? QStringLiteral("-") : QString()) +
                             identifier(descending ? name.mid(1) : name, where + QStringLiteral(" 的 orderBy"));
        }
        return q;
    }

    // Reads one table column; "field" is required, and the index serves only to name the place in
    // errors.
    Column column(const QJsonValue& v, int index) const {
        const QString at = QStringLiteral("第 %1 列").arg(index + 1);
        const QJsonObject o = object(v, at);
        onlyKeys(o, {"caption", "field", "width", "align", "format", "total", "blankZero"}, at);
        Column c;
        c.caption = string(o, "caption");
        c.field = identifier(string(o, "field"), at);
        c.width = number(o, "width", 20);
        c.format = format(string(o, "format"), at);
        // Figures line up on the right unless the template says otherwise; dates and texts start
        // on the left.
        const bool figure = c.format == Format::Amount || c.format == Format::Quantity || c.format == Format::Price ||
                            c.format == Format::Integer;
        c.align = align(string(o, "align", figure ? QStringLiteral("right") : QString()), at);
        c.blankZero = boolean(o, "blankZero", false);
        const QString total = string(o, "total");
        if (total.isEmpty() || total == QLatin1String("none")) {
            c.total = TotalKind::None;
        } else if (total == QLatin1String("sum")) {
            c.total = TotalKind::Sum;
        } else if (total.count(u'/') == 1) {
            c.total = TotalKind::Ratio;
            c.numerator = identifier(total.section(u'/', 0, 0), at);
            c.denominator = identifier(total.section(u'/', 1, 1), at);
        } else {
            fail(QStringLiteral("%1 的合计 \"%2\" 应为 sum 或 \"JE/SL\" 的形式").arg(at, total));
        }
        return c;
    }

private:
    QString name_;
};

// Returned by reference so that the setter can assign through it. The static is created on first
// use and lasts as long as the program.
QString& folderOverride() {
    static QString folder;
    return folder;
}

}  // namespace

ReportTemplate parseTemplate(const QByteArray& json, const QString& name) {
    Reader r(name);
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // A syntax error is reported with its byte offset before anything else is looked at.
    if (err.error != QJsonParseError::NoError)
        r.fail(QStringLiteral("JSON 格式错误（位置 %1）：%2").arg(err.offset).arg(err.errorString()));
    if (!doc.isObject()) r.fail(QStringLiteral("内容应为一个 JSON 对象"));
    const QJsonObject o = doc.object();
    // "comment" is accepted but never read, which leaves room for a note in a format that has no
    // comments.
    r.onlyKeys(o,
               {"comment", "paper", "orientation", "margins", "fontSize", "formulas", "title", "subtitles", "head",
                "headRowHeight", "queries", "columns", "bands", "headingHeight", "rowHeight", "minRows", "rowsPerPage",
                "groups", "totals", "footer", "pageNumber"},
               QStringLiteral("模板"));

    ReportTemplate t;
    t.name = name;
    // Upper-cased first, so "a4" is accepted as well; the orientation below is matched with case.
    const QString paper = r.string(o, "paper", QStringLiteral("A4")).toUpper();
    if (paper == QLatin1String("A4")) t.paper = Paper::A4;
    else if (paper == QLatin1String("A3")) t.paper = Paper::A3;
    else r.fail(QStringLiteral("纸张 \"%1\" 应为 A4 或 A3").arg(paper));
    const QString orient = r.string(o, "orientation", QStringLiteral("portrait"));
    if (orient == QLatin1String("portrait")) t.orientation = Orientation::Portrait;
    else if (orient == QLatin1String("landscape")) t.orientation = Orientation::Landscape;
    else r.fail(QStringLiteral("方向 \"%1\" 应为 portrait 或 landscape").arg(orient));

    if (o.contains(QLatin1String("margins"))) {
        const QJsonObject m = r.object(o.value(QLatin1String("margins")), QStringLiteral("margins"));
        r.onlyKeys(m, {"left", "top", "right", "bottom"}, QStringLiteral("margins"));
        // The current value is passed as the default, so a template may give one side and keep the
        // built-in margins for the others.
        t.margins.left = r.number(m, "left", t.margins.left);
        t.margins.top = r.number(m, "top", t.margins.top);
        t.margins.right = r.number(m, "right", t.margins.right);
        t.margins.bottom = r.number(m, "bottom", t.margins.bottom);
    }
    // Has to be read before the subtitles, whose default size is this one plus 1.
    t.fontSize = r.number(o, "fontSize", t.fontSize);

    if (o.contains(QLatin1String("formulas"))) {
        const QJsonObject f = r.object(o.value(QLatin1String("formulas")), QStringLiteral("formulas"));
        for (auto it = f.begin(); it != f.end(); ++it) {
            if (!it.value().isString()) r.fail(QStringLiteral("公式 \"%1\" 的缺省值应为文字").arg(it.key()));
            // Stored under the normalised name, so two keys that differ only in case end up as one
            // entry and the later one wins.
            t.formulas[r.identifier(it.key(), QStringLiteral("formulas"))] = it.value().toString();
        }
    }

    if (o.contains(QLatin1String("title"))) {
        const QJsonObject ti = r.object(o.value(QLatin1String("title")), QStringLiteral("title"));
        r.onlyKeys(ti, {"text", "size", "doubleUnderline"}, QStringLiteral("title"));
        t.title = r.string(ti, "text");
        t.titleSize = r.number(ti, "size", t.titleSize);
        t.titleDoubleUnderline = r.boolean(ti, "doubleUnderline", false);
    }
    for (const QJsonValue s : r.array(o, "subtitles")) {
        const QJsonObject so = r.object(s, QStringLiteral("subtitles"));
        r.onlyKeys(so, {"text", "size"}, QStringLiteral("subtitles"));
        t.subtitles.emplace_back(r.string(so, "text"), r.number(so, "size", t.fontSize + 1));
    }

    t.head = r.headRows(r.array(o, "head"), QStringLiteral("head"));
    t.headRowHeight = r.number(o, "headRowHeight", t.headRowHeight);

    if (o.contains(QLatin1String("queries"))) {
        const QJsonObject q = r.object(o.value(QLatin1String("queries")), QStringLiteral("queries"));
        r.onlyKeys(q, {"head", "lines"}, QStringLiteral("queries"));
        t.headQuery = r.query(q.value(QLatin1String("head")), QStringLiteral("queries.head"));
        t.lineQuery = r.query(q.value(QLatin1String("lines")), QStringLiteral("queries.lines"));
    }

    // Read before the bands and the ratio check, both of which look up fields in this list.
    const QJsonArray cols = r.array(o, "columns");
    for (int i = 0; i < cols.size(); ++i) t.columns.push_back(r.column(cols[i], i));
    // Position of the first column with this field, or -1. If a field is shown twice, only its
    // first column can be found.
    auto columnIndex = [&](const QString& field) {
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].field == field) return int(i);
        return -1;
    };
    // Starts at -1 so that the first band may begin at column 0.
    int lastBanded = -1;
    for (const QJsonValue b : r.array(o, "bands")) {
        const QJsonObject bo = r.object(b, QStringLiteral("bands"));
        r.onlyKeys(bo, {"caption", "first", "last"}, QStringLiteral("bands"));
        HeadingBand band{r.string(bo, "caption"), r.identifier(r.string(bo, "first"), QStringLiteral("bands")),
                         r.identifier(r.string(bo, "last"), QStringLiteral("bands"))};
        const int first = columnIndex(band.firstField), last = columnIndex(band.lastField);
        // After a band over columns 0 to 1, one starting at 2 passes, while one starting at 1
        // overlaps and is refused. Since an unknown last field gives -1, the test against first
        // catches it too.
        if (first < 0 || last < first || first <= lastBanded)
            r.fail(QStringLiteral("表头 \"%1\" 应跨表中相邻的列，从左到右且不重叠").arg(band.caption));
        lastBanded = last;
        t.bands.push_back(band);
    }
    t.headingHeight = r.number(o, "headingHeight", t.headingHeight);
    t.rowHeight = r.number(o, "rowHeight", t.rowHeight);
    // The number reader lets 0 through, so a row without height has to be stopped here.
    if (t.rowHeight <= 0 || t.headingHeight <= 0) r.fail(QStringLiteral("行高应大于 0"));
    // Fractions are cut off: 12.7 gives 12 rows. Leaving either value out gives 0.
    t.minRows = int(r.number(o, "minRows", 0));
    t.rowsPerPage = int(r.number(o, "rowsPerPage", 0));

    for (const QJsonValue g : r.array(o, "groups")) {
        const QJsonObject go = r.object(g, QStringLiteral("groups"));
        r.onlyKeys(go, {"field", "header", "footer"}, QStringLiteral("groups"));
        t.groups.push_back({r.identifier(r.string(go, "field"), QStringLiteral("groups")), r.string(go, "header"),
                            r.string(go, "footer")});
    }
    // A group's header and total rows would take lines a fixed page counts on.
    if (t.rowsPerPage > 0 && !t.groups.empty()) r.fail(QStringLiteral("每页行数固定的表不能分组"));

    // The key's presence is what turns the totals on: an empty object is enough and brings the
    // default caption, while an explicit null is an error.
    if (o.contains(QLatin1String("totals"))) {
        const QJsonObject to = r.object(o.value(QLatin1String("totals")), QStringLiteral("totals"));
        r.onlyKeys(to, {"caption"}, QStringLiteral("totals"));
        t.totals = true;
        t.totalCaption = r.string(to, "caption", QStringLiteral("合    计"));
    }

    t.footer = r.headRows(r.array(o, "footer"), QStringLiteral("footer"));
    t.pageNumber = r.string(o, "pageNumber");

    // Totals and group breaks may only name fields the line table shows or reads.
    for (const Column& c : t.columns)
        if (c.total == TotalKind::Ratio) {
            // Both parts of a ratio must be columns of the table, in any position: "JE/SL" needs a
            // JE and an SL column. This runs after all columns are read, so a ratio may refer to a
            // column further right.
            bool num = false, den = false;
            for (const Column& d : t.columns) {
                num = num || d.field == c.numerator;
                den = den || d.field == c.denominator;
            }
            if (!num || !den) r.fail(QStringLiteral("列 %1 的合计引用了表中没有的列").arg(c.field));
        }
    return t;
}

QString templateFolder() {
    // Asked on each call, so a change of the override takes effect at the next search.
    if (!folderOverride().isEmpty()) return folderOverride();
    return programPath(QStringLiteral("reports"));
}

// An empty folder brings back the "reports" folder of the program.
void setTemplateFolder(const QString& folder) { folderOverride() = folder; }

// Returns the full path, or an empty string when the name is unusable or no file matches; it does
// not throw.
QString findTemplateFile(const QString& name) {
    QString rel = name.trimmed();
    rel.replace(u'\\', u'/');
    QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    // Empty parts are skipped, so a blank name or one made only of slashes ends here.
    if (parts.isEmpty()) return QString();
    // Only the file name counts: "reports/SQL/dy_dj.rpt" and "VZD\dy_dj.rpt"
    // name the one template of the shared folder.
    const QString file = parts.last();
    if (file == QLatin1String(".") || file == QLatin1String("..")) return QString();
    // Leading folders are checked but not followed: "reports/SQL/dy_dj.rpt" is searched for as
    // "dy_dj.rpt", while an unlisted folder, ".." included, gives no result.
    if (parts.size() > 1) {
        for (int i = 0; i + 1 < parts.size(); ++i) {
            const QString p = parts[i].toLower();
            const bool known = p == QLatin1String("reports") || p == QLatin1String("sql") || p == QLatin1String("vzd");
            if (!known) return QString();
        }
    }
    const QDir dir(templateFolder());
    const QString exact = dir.filePath(file);
    if (QFileInfo(exact).isFile()) return exact;
    // The exact spelling is tried first; this scan finds names that differ only in case on file
    // systems that tell them apart.
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(file, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return QString();
}

// Opens the path as given, without going through findTemplateFile. The bare file name becomes the
// template's name, which is what error messages show.
ReportTemplate loadTemplateFile(const QString& path) {
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly)) throw TemplateError(QStringLiteral("%1: %2").arg(name, f.errorString()));
    return parseTemplate(f.readAll(), name);
}

}  // namespace vurn::platform::report
