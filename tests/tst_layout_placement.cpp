// Placing fields and a scan by eye, without a window: which grid cells a move of a row writes, the
// two-mark similarity that puts a scan on the page, and the scan's files beside the settings file.

#include "config/LayoutScan.h"
#include "config/SafeFile.h"
#include "printing/LayoutMove.h"
#include "support/SampleCheque.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace vozaroz;
using namespace vozaroz::test;

// Registered with the meta-type system so the data-driven rows below can carry a field and a list
// of edits through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(vozaroz::PrintField)
Q_DECLARE_METATYPE(QList<vozaroz::GridCellEdit>)

namespace {

// Only the opening bytes match each format and the rest is plain text, yet SaveLayoutScan accepts
// each for its own format below and refuses the PNG bytes under a JPEG record.
const QByteArray PngBytes = QByteArrayLiteral("\x89PNG\r\n\x1a\n and the rest of a picture");
const QByteArray JpegBytes = QByteArrayLiteral("\xff\xd8\xff\xe0 and the rest of a photograph");

// A missing file reads as "<missing>" rather than as empty, so a comparison tells a file that is
// gone from one that is empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The second mark lies 1249.5 pixels right of and 32.25 below the first, about 1250 pixels for the
// 250 mm between them, so roughly 5 pixels a millimetre; the refusals below move one value of this
// record at a time, and the 1600-pixel width is what "1700,80" falls off.
ScanRecord sampleRecord(ScanFormat format = ScanFormat::Png)
{
    return {format, QSize(1600, 420), {QPointF(140.5, 80), QPointF(1390, 112.25), 250, QPointF(20, 10)}};
}

} // namespace

// Runs without a window: the cell edits of a moved row, the two-mark scan transform, the scale
// file's text, and the scan files on disk.
class TestLayoutPlacement final : public QObject
{
    Q_OBJECT

private slots:
    void movedRowCells_data();
    void movedRowCells();
    void scanToPage_data();
    void scanToPage();
    void scanToPageRefusesWhatPlacesNothing();
    void recordTextRoundTripAndRefusals();
    void scanFilesBesideTheSettings();
    void scanFilesNeverWrittenThroughALink();
};

void TestLayoutPlacement::movedRowCells_data()
{
    QTest::addColumn<QStringList>("cells"); // P1..P5 of the row; the other rows as in sampleCheque()
    QTest::addColumn<PrintField>("row");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QList<GridCellEdit>>("expected");

    using F = PrintField;
    QTest::newRow("payee 10 right, 5 down")
        << QStringList{"100", "14", "", "11", "1"} << F::Payee << 10.0 << 5.0
        << QList<GridCellEdit>{{F::Payee, 1, "110"}, {F::Payee, 2, "19"}};
    QTest::newRow("a drag rounds to 0.5 mm")
        << QStringList{"100", "14", "", "11", "1"} << F::Payee << 10.2 << 4.8
        << QList<GridCellEdit>{{F::Payee, 1, "110"}, {F::Payee, 2, "19"}};
    QTest::newRow("a cell off the 0.5 mm steps lands on one")
        << QStringList{"100.3", "14.1", "", "11", "1"} << F::Payee << 0.5 << -0.5
        << QList<GridCellEdit>{{F::Payee, 1, "101"}, {F::Payee, 2, "13.5"}};
    QTest::newRow("an up key leaves the left cell as typed")
        << QStringList{"100.3", "14", "", "11", "1"} << F::Payee << 0.0 << -0.5
        << QList<GridCellEdit>{{F::Payee, 2, "13.5"}};
    QTest::newRow("less than a quarter millimetre writes nothing")
        << QStringList{"100", "14", "", "11", "1"} << F::Payee << 0.2 << -0.1 << QList<GridCellEdit>{};
    QTest::newRow("capital date: year, month and day as one row")
        << QStringList{"110", "6", "140.3", "11", "160"} << F::CapitalDate << 3.4 << 1.0
        << QList<GridCellEdit>{{F::CapitalDate, 1, "113.5"},
                               {F::CapitalDate, 3, "143.8"},
                               {F::CapitalDate, 5, "163.5"},
                               {F::CapitalDate, 2, "7"}};
    QTest::newRow("capital date: an empty year is read as 0, as the print reads it")
        << QStringList{"", "6", "140", "11", "160"} << F::CapitalDate << 2.0 << 0.0
        << QList<GridCellEdit>{
               {F::CapitalDate, 1, "2"}, {F::CapitalDate, 3, "142"}, {F::CapitalDate, 5, "162"}};
    QTest::newRow("stub date: a month that is no number stays")
        << QStringList{"12", "20", "abc", "10", "33"} << F::StubIssueDate << -2.0 << 0.0
        << QList<GridCellEdit>{{F::StubIssueDate, 1, "10"}, {F::StubIssueDate, 5, "31"}};
    QTest::newRow("digit row: the 亿 column moves, the spacing stays")
        << QStringList{"220", "27", "5.3", "10", "1"} << F::AmountInFigures << -20.0 << 2.0
        << QList<GridCellEdit>{{F::AmountInFigures, 1, "200"}, {F::AmountInFigures, 2, "29"}};
    QTest::newRow("a payee without a left cell moves only down")
        << QStringList{"", "14", "", "11", "1"} << F::Payee << 5.0 << 5.0
        << QList<GridCellEdit>{{F::Payee, 2, "19"}};
    QTest::newRow("to the left of the page edge")
        << QStringList{"1", "2", "", "", ""} << F::StubPurpose << -1.5 << -2.0
        << QList<GridCellEdit>{{F::StubPurpose, 1, "-0.5"}, {F::StubPurpose, 2, "0"}};
}

// The row's five cells are written into the sample grid, so every other row keeps sampleCheque()'s
// values for the unchanged-cells check that follows.
void TestLayoutPlacement::movedRowCells()
{
    QFETCH(QStringList, cells);
    QFETCH(PrintField, row);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QList<GridCellEdit>, expected);

    LayoutGrid grid = sampleCheque().grid;
    // Each data row must give at least ParamCount strings, or cells[k] reads past the list.
    for (int k = 0; k < ParamCount; ++k)
        grid[static_cast<int>(row)][k] = cells[k];
    // The rows above show the rule: the first left cell is moved and put on a 0.5 mm step (110 +
    // 3.4 = 113.4 becomes 113.5), the other left cells move by what it moved (140.3 + 3.5 =
    // 143.8), and text that is no number stays as typed.
    const QList<GridCellEdit> edits = MovedRowCells(grid, row, dx, dy);
    QStringList got;
    for (const GridCellEdit &edit : edits)
        got << QStringLiteral("P%1=%2").arg(edit.k).arg(edit.text);
    // QList equality is ordered, so the edits must also come in the expected order, left cells
    // before P2; the message lists what came back as "P1=110 P2=19".
    QVERIFY2(edits == expected, qPrintable(got.join(u' ')));

    // Nothing but the row's position cells changes.
    const LayoutGrid moved = WithEdits(grid, edits);
    for (int r = 0; r < FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k) {
            // Cells are numbered from 1 here, as in the data rows, while the grid is indexed from
            // 0.
            const bool position = r == static_cast<int>(row) && (k == 2 || RowLeftCells(row).contains(k));
            if (!position)
                QCOMPARE(moved[r][k - 1], grid[r][k - 1]);
        }
    }
}

void TestLayoutPlacement::scanToPage_data()
{
    QTest::addColumn<double>("degrees");     // how far the scan is turned
    QTest::addColumn<double>("pixelsPerMm"); // its resolution
    QTest::addColumn<QPointF>("shift");      // where the page's corner lies on it

    QTest::newRow("straight, 300 dpi") << 0.0 << 300 / 25.4 << QPointF(35, 20);
    QTest::newRow("turned 2 degrees, 200 dpi") << 2.0 << 200 / 25.4 << QPointF(60, 10);
    QTest::newRow("turned -3.5 degrees, a phone photograph") << -3.5 << 14.0 << QPointF(-100, 240);
    QTest::newRow("upside down") << 180.0 << 6.0 << QPointF(2000, 500);
}

// The transform is built as translate, rotate, scale, so a page point in millimetres is scaled
// first, then turned, then shifted onto the scan; ScanToPage must give back its inverse from two
// marks alone.
void TestLayoutPlacement::scanToPage()
{
    QFETCH(double, degrees);
    QFETCH(double, pixelsPerMm);
    QFETCH(QPointF, shift);

    // Where a point of the page lies on the scan.
    QTransform pageToScan;
    pageToScan.translate(shift.x(), shift.y());
    pageToScan.rotate(degrees);
    pageToScan.scale(pixelsPerMm, pixelsPerMm);

    // a and b are 250 mm apart on one line, matching the distance given; c and d lie off that
    // line, so a wrong turn or a mirrored result would show on them.
    const QPointF a(20, 10), b(270, 10), c(150, 50), d(5, 60);
    const ScanPlacement placement{pageToScan.map(a), pageToScan.map(b), 250, a};
    const std::optional<QTransform> toPage = ScanToPage(placement);
    QVERIFY(toPage);
    for (const QPointF &p : {a, b, c, d}) {
        const QPointF back = toPage->map(pageToScan.map(p));
        QVERIFY2(std::hypot(back.x() - p.x(), back.y() - p.y()) < 1e-6,
                 qPrintable(QStringLiteral("(%1, %2) came back as (%3, %4)")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(back.x())
                                .arg(back.y())));
    }
}

// Each refusal breaks one thing: marks that coincide, a distance that is zero, negative or NaN, or
// an infinite coordinate; the last call, on the same a and b, shows it is that value and not the
// points that is refused.
void TestLayoutPlacement::scanToPageRefusesWhatPlacesNothing()
{
    const QPointF a(10, 10), b(400, 12);
    QVERIFY(!ScanToPage({a, a, 250, {}}));
    QVERIFY(!ScanToPage({a, b, 0, {}}));
    QVERIFY(!ScanToPage({a, b, -250, {}}));
    QVERIFY(!ScanToPage({a, b, std::nan(""), {}}));
    QVERIFY(!ScanToPage({a, QPointF(INFINITY, 0), 250, {}}));
    QVERIFY(ScanToPage({a, b, 250, {}}));
}

// Both formats must read back equal to what was written, and hand-written text with CR LF, spaces
// around "=", an unknown key and a comment line is still accepted.
void TestLayoutPlacement::recordTextRoundTripAndRefusals()
{
    for (const ScanFormat format : {ScanFormat::Png, ScanFormat::Jpeg}) {
        const ScanRecord record = sampleRecord(format);
        QCOMPARE(ReadScanRecordText(ScanRecordText(record)), record);
    }
    // Written by hand on another system: CR LF, blanks, unknown keys and comments are fine.
    QVERIFY(
        ReadScanRecordText("# scan\r\nformat = jpg\r\nsize=100x20\r\nfirst=1,2\r\nsecond=90,2\r\nnote=x\r\n"
                           "distance=100\r\nplace=0,0\r\n"));

    const QByteArray good = ScanRecordText(sampleRecord());
    // Rebuilds the good text with one key's value replaced; this relies on ScanRecordText writing
    // each value as "key=value" on its own line, since a key it cannot find leaves the good
    // record, which is accepted.
    const auto with = [&good](const QByteArray &key, const QByteArray &value) {
        QByteArray text;
        for (const QByteArray &line : good.split('\n')) {
            if (!line.isEmpty())
                text += (line.startsWith(key + '=') ? key + '=' + value : line) + '\n';
        }
        return text;
    };
    QVERIFY(!ReadScanRecordText(with("format", "gif")));
    QVERIFY(!ReadScanRecordText(with("size", "0x10")));
    QVERIFY(!ReadScanRecordText(with("first", "1;2")));
    QVERIFY(!ReadScanRecordText(with("second", "140.5,80"))); // the same point as the first
    QVERIFY(!ReadScanRecordText(with("distance", "nan")));
    QVERIFY(!ReadScanRecordText(with("distance", "-3")));
    QVERIFY(!ReadScanRecordText(with("distance", "1e300"))); // a page larger than any paper
    // 145 - 140.5 = 4.5 pixels, too short a base for placing the page.
    QVERIFY(!ReadScanRecordText(with("second", "145,80")));  // 4.5 pixels from the first
    QVERIFY(!ReadScanRecordText(with("first", "1700,80")));  // off the image
    QVERIFY(!ReadScanRecordText(with("place", "5000,0")));
    QVERIFY(!ReadScanRecordText(with("place", "1e999,0")));
    QVERIFY(!ReadScanRecordText(with("place", "")));
    QVERIFY(!ReadScanRecordText(QByteArray()));
}

// A settings file is written first so the test can show that saving and removing a scan never
// alters it, CR LF included.
void TestLayoutPlacement::scanFilesBesideTheSettings()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString settings = QDir(folder).filePath(QStringLiteral("chaqueconfig.ini"));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[defaultload]\r\nbank=3\r\n");
    file.close();

    QString error;
    // No scan yet is no error: nothing is returned and the error stays empty.
    QVERIFY(!LoadLayoutScan(folder, 3, 1, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QVERIFY2(SaveLayoutScan(folder, 3, 1, PngBytes, sampleRecord(), &error), qPrintable(error));
    QCOMPARE(contentOf(QDir(folder).filePath(QStringLiteral("layoutscan-3-1.png"))), PngBytes);
    std::optional<StoredScan> stored = LoadLayoutScan(folder, 3, 1, &error);
    QVERIFY2(stored, qPrintable(error));
    QCOMPARE(stored->image, PngBytes);
    QCOMPARE(stored->record, sampleRecord());
    // One bank and type only.
    QVERIFY(!LoadLayoutScan(folder, 3, 0, &error));
    QVERIFY(!LoadLayoutScan(folder, 1, 3, &error));

    // A photograph in place of the scan: the PNG goes.
    QVERIFY2(SaveLayoutScan(folder, 3, 1, JpegBytes, sampleRecord(ScanFormat::Jpeg), &error),
             qPrintable(error));
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("layoutscan-3-1.png"))));
    stored = LoadLayoutScan(folder, 3, 1, &error);
    QVERIFY2(stored, qPrintable(error));
    QCOMPARE(stored->image, JpegBytes);

    // Bytes that are not the format the scale file names are not shown.
    QVERIFY(!SaveLayoutScan(folder, 3, 1, PngBytes, sampleRecord(ScanFormat::Jpeg), &error));
    QVERIFY(!error.isEmpty());

    // A scale file whose image went: told, not shown.
    QVERIFY(QFile::remove(QDir(folder).filePath(QStringLiteral("layoutscan-3-1.jpg"))));
    QVERIFY(!LoadLayoutScan(folder, 3, 1, &error));
    QVERIFY(error.contains(QStringLiteral("layoutscan-3-1.jpg")));

    QVERIFY2(RemoveLayoutScan(folder, 3, 1, &error), qPrintable(error));
    QVERIFY(!LoadLayoutScan(folder, 3, 1, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("chaqueconfig.ini")});
    QCOMPARE(contentOf(settings), QByteArray("[defaultload]\r\nbank=3\r\n"));
}

// For each of the three file names in turn, a symbolic link to a file in another folder must stop
// saving, removing and, for the scale file, loading, while the target keeps its bytes.
void TestLayoutPlacement::scanFilesNeverWrittenThroughALink()
{
    QTemporaryDir dir, elsewhere;
    const QString folder = dir.path();
    const QString victim = QDir(elsewhere.path()).filePath(QStringLiteral("victim"));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    for (const QString &name : {QStringLiteral("layoutscan-0-0.png"), QStringLiteral("layoutscan-0-0.txt"),
                                QStringLiteral("layoutscan-0-0.jpg")}) {
        const QString link = QDir(folder).filePath(name);
        QVERIFY(QFile::link(victim, link));
        QString error;
        QVERIFY(!SaveLayoutScan(folder, 0, 0, PngBytes, sampleRecord(), &error));
        QVERIFY2(error.contains(name), qPrintable(error));
        QCOMPARE(contentOf(victim), QByteArray("keep me"));
        // Nothing was written under the other names either.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System), QStringList{name});
        // Removing leaves the link and its target and says so.
        QVERIFY(!RemoveLayoutScan(folder, 0, 0, &error));
        QVERIFY(error.contains(name));
        QCOMPARE(KindOfName(link), NameKind::Link);
        QCOMPARE(contentOf(victim), QByteArray("keep me"));
        // Nor is a link read as the scale file.
        if (name.endsWith(QStringLiteral(".txt"))) {
            // Only a linked .txt reaches this check, since with a linked image and no scale file
            // there is nothing to load anyway.
            QVERIFY(!LoadLayoutScan(folder, 0, 0, &error));
            QVERIFY(error.contains(name));
        }
        // The link goes before the next name, or the single-entry listing in the next round would
        // find two files.
        QVERIFY(QFile::remove(link));
    }
}

// Runs under a QCoreApplication, so nothing tested here may need widgets.
QTEST_GUILESS_MAIN(TestLayoutPlacement)
#include "tst_layout_placement.moc"
