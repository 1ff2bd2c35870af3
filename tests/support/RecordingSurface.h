#pragma once

#include "printing/PrintSurface.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>

namespace vozaroz::test {

// A print surface that records every operation in order and keeps the position rules of a real
// surface: (0, 0) before the first text, X back to 0 and Y down by one line after each text, a
// failed assignment leaves the position alone. One line is half the font size in points, in
// logical units, so that a test can tell where a line advance put a text.
// Operations fail when their kind is in `failing` or when `failIf` says so.
class RecordingSurface final : public PrintSurface
{
public:
    enum class Op
    {
        ScaleMode,
        Orientation,
        PaperSize,
        ScaleLeft,
        ScaleTop,
        ScaleHeight,
        ScaleWidth,
        FontName,
        FontSize,
        FontBold,
        FontItalic,
        CurrentX,
        CurrentY,
        Print,
        Line,
        EndDoc,
    };
    struct Step
    {
        Op op;
        QString text;
        double value = 0;
        bool ok = true;
    };
    struct Line
    {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        LineInk ink = LineInk::Dark;
    };
    struct Printed
    {
        QString text;
        double x = 0;
        double y = 0;
        double fontSize = 0;
        int field = -1; // the layout row the text belongs to (beginField); -1 for the page's own marks
    };

    RecordingSurface() = default;
    ~RecordingSurface() override
    {
        if (finalLog)
            *finalLog = log();
    }
    RecordingSurface(const RecordingSurface &) = delete;
    RecordingSurface &operator=(const RecordingSurface &) = delete;

    static double lineHeight(double fontSize) { return fontSize / 2; }

    bool setScaleMode(int mode) override { return record(Op::ScaleMode, {}, mode); }
    bool setOrientation(int code) override { return record(Op::Orientation, {}, code); }
    bool setPaperSize(int code) override { return record(Op::PaperSize, {}, code); }
    bool setScaleLeft(double value) override { return record(Op::ScaleLeft, {}, value); }
    bool setScaleTop(double value) override { return record(Op::ScaleTop, {}, value); }
    bool setScaleHeight(double value) override { return record(Op::ScaleHeight, {}, value); }
    bool setScaleWidth(double value) override { return record(Op::ScaleWidth, {}, value); }
    bool setFontName(const QString &name) override { return record(Op::FontName, name, 0); }
    bool setFontSize(double points) override
    {
        if (!record(Op::FontSize, {}, points))
            return false;
        m_fontSize = points;
        return true;
    }
    bool setFontBold(bool bold) override { return record(Op::FontBold, {}, bold); }
    bool setFontItalic(bool italic) override { return record(Op::FontItalic, {}, italic); }
    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    bool setCurrentX(double x) override
    {
        if (!record(Op::CurrentX, {}, x))
            return false;
        m_x = x;
        return true;
    }
    bool setCurrentY(double y) override
    {
        if (!record(Op::CurrentY, {}, y))
            return false;
        m_y = y;
        return true;
    }
    bool printText(const QString &text) override
    {
        if (!record(Op::Print, text, 0))
            return false;
        printed.append({text, m_x, m_y, m_fontSize, m_field});
        m_x = 0;
        m_y += lineHeight(m_fontSize);
        return true;
    }
    void beginField(PrintField row, int) override { m_field = static_cast<int>(row); }
    void beginPageMarks() override { m_field = -1; }
    bool drawLine(double x1, double y1, double x2, double y2, LineInk ink) override
    {
        const QString where = QStringLiteral("%1 %2 %3 %4%5")
                                  .arg(x1, 0, 'g', 12)
                                  .arg(y1, 0, 'g', 12)
                                  .arg(x2, 0, 'g', 12)
                                  .arg(y2, 0, 'g', 12)
                                  .arg(ink == LineInk::Light ? QStringLiteral(" light") : QString());
        if (!record(Op::Line, where, 0))
            return false;
        lines.append({x1, y1, x2, y2, ink});
        return true;
    }
    bool endDoc() override
    {
        if (!record(Op::EndDoc, {}, 0))
            return false;
        ended = true;
        return true;
    }
    QString errorText() const override { return error; }
    int jobId() const override { return job; }

    // The operations as lines such as "FontSize 11", "X 32", "Y 4", "Print 贰零贰肆", "EndDoc";
    // a failed operation is marked with a leading "!".
    QStringList log() const
    {
        QStringList lines;
        for (const Step &s : steps)
            lines.append((s.ok ? QString() : QStringLiteral("!")) + describe(s));
        return lines;
    }
    QStringList printedTexts() const
    {
        QStringList texts;
        for (const Printed &p : printed)
            texts.append(p.text);
        return texts;
    }

    QList<Step> steps;
    QList<Printed> printed;
    QList<Line> lines;
    QSet<Op> failing;
    std::function<bool(const Step &)> failIf;
    QString error = QStringLiteral("recording surface refused");
    int job = 0; // the job number EndDoc reports
    bool ended = false;
    // When set, receives log() as the surface is destroyed (a print job destroys its surface).
    QStringList *finalLog = nullptr;

private:
    bool record(Op op, const QString &text, double value)
    {
        Step step{op, text, value, true};
        step.ok = !failing.contains(op) && !(failIf && failIf(step));
        steps.append(step);
        return step.ok;
    }
    static QString describe(const Step &s)
    {
        const QString v = QString::number(s.value, 'g', 12);
        switch (s.op) {
        case Op::ScaleMode:
            return QStringLiteral("ScaleMode ") + v;
        case Op::Orientation:
            return QStringLiteral("Orientation ") + v;
        case Op::PaperSize:
            return QStringLiteral("PaperSize ") + v;
        case Op::ScaleLeft:
            return QStringLiteral("ScaleLeft ") + v;
        case Op::ScaleTop:
            return QStringLiteral("ScaleTop ") + v;
        case Op::ScaleHeight:
            return QStringLiteral("ScaleHeight ") + v;
        case Op::ScaleWidth:
            return QStringLiteral("ScaleWidth ") + v;
        case Op::FontName:
            return QStringLiteral("FontName ") + s.text;
        case Op::FontSize:
            return QStringLiteral("FontSize ") + v;
        case Op::FontBold:
            return QStringLiteral("FontBold ") + v;
        case Op::FontItalic:
            return QStringLiteral("FontItalic ") + v;
        case Op::CurrentX:
            return QStringLiteral("X ") + v;
        case Op::CurrentY:
            return QStringLiteral("Y ") + v;
        case Op::Print:
            return QStringLiteral("Print ") + s.text;
        case Op::Line:
            return QStringLiteral("Line ") + s.text;
        case Op::EndDoc:
            return QStringLiteral("EndDoc");
        }
        return {};
    }

    double m_x = 0;
    double m_y = 0;
    double m_fontSize = 0;
    int m_field = -1;
};

} // namespace vozaroz::test
