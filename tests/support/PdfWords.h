#pragma once

#include "support/SampleCheque.h"

#include <QFile>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>

namespace vozaroz::test {

// One word of a PDF page as `pdftotext -bbox` reports it, in millimetres from the page corner.
struct PdfWord
{
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The words of a PDF file through poppler's pdftotext; empty with *error set when it fails.
inline QList<PdfWord> ReadPdfWords(const QString &pdfFile, QString *error)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        *error =
            QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(pdftotext.readAllStandardError());
        return {};
    }
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    constexpr double mmPerPoint = 25.4 / 72;
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        words.append({text, m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint,
                      m.captured(3).toDouble() * mmPerPoint, m.captured(4).toDouble() * mmPerPoint});
    }
    if (words.isEmpty())
        *error = QStringLiteral("no words in ") + pdfFile;
    return words;
}

// Page size of the first page in millimetres through poppler's pdfinfo; (0, 0) on failure.
inline QSizeF PdfPageSize(const QString &pdfFile)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdfFile});
    if (!pdfinfo.waitForFinished(30000))
        return {};
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const auto m = size.match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    if (!m.hasMatch())
        return {};
    constexpr double mmPerPoint = 25.4 / 72;
    return {m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint};
}

struct PlacementCheck
{
    double tolerance = 0.2; // millimetres
    QPointF origin;         // where logical (0, 0) lies on the page
    // When set, a word's vertical place is judged by the middle of its box, which lies half a
    // line box (ascent + descent, this function of the font size in points, in millimetres)
    // below the top of the text. Use it where the PDF comes back through other programs that
    // embed the font anew: each subset then declares its own ascent (a digits-only subset a
    // shorter one), which moves the top of the word boxes but not their middle.
    std::function<double(double points)> lineBoxHeight;
};

// Checks that every placed text is on the page as one word at its position, that its font size
// is right (the height of its box, or the width of a text of Han characters, which are one em
// wide), and that nothing else is there. Returns "" when all is well, otherwise what is wrong.
inline QString MisplacedTexts(QList<PdfWord> words, const QList<PlacedText> &placement,
                              const PlacementCheck &check)
{
    constexpr double mmPerPoint = 25.4 / 72;
    static const QRegularExpression hanOnly(QStringLiteral(R"(^\p{Han}+$)"));
    QStringList problems;
    double heightPerPoint = 0; // height of a word box per point, from the first text found
    for (const PlacedText &expected : placement) {
        const double x = expected.x + check.origin.x();
        double y = expected.y + check.origin.y();
        if (check.lineBoxHeight)
            y += check.lineBoxHeight(expected.points) / 2;
        const auto vertical = [&check](const PdfWord &w) {
            return check.lineBoxHeight ? (w.top + w.bottom) / 2 : w.top;
        };
        auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) {
            return w.text == expected.text && qAbs(w.left - x) <= check.tolerance &&
                   qAbs(vertical(w) - y) <= check.tolerance;
        });
        if (it == words.end()) {
            QString near;
            for (const PdfWord &w : words) {
                if (w.text == expected.text)
                    near += QStringLiteral(" (%1, %2)").arg(w.left).arg(vertical(w));
            }
            problems.append(
                QStringLiteral("%1 not at (%2, %3); found at:%4").arg(expected.text).arg(x).arg(y).arg(near));
            continue;
        }
        if (expected.text.contains(hanOnly)) {
            const double em = (it->right - it->left) / expected.text.size() / mmPerPoint;
            if (qAbs(em / expected.points - 1) > 0.03)
                problems.append(QStringLiteral("%1 is %2 pt wide, not %3 pt")
                                    .arg(expected.text)
                                    .arg(em)
                                    .arg(expected.points));
        }
        if (!check.lineBoxHeight) {
            const double perPoint = (it->bottom - it->top) / expected.points;
            if (heightPerPoint == 0)
                heightPerPoint = perPoint;
            else if (qAbs(perPoint / heightPerPoint - 1) > 0.03)
                problems.append(
                    QStringLiteral("%1 is not %2 pt high").arg(expected.text).arg(expected.points));
        }
        words.erase(it);
    }
    for (const PdfWord &w : words)
        problems.append(QStringLiteral("unexpected %1 at (%2, %3)").arg(w.text).arg(w.left).arg(w.top));
    return problems.join(u'\n');
}

} // namespace vozaroz::test
