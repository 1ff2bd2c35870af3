#pragma once

#include "config/LayoutStore.h"

#include <QString>
#include <QStringView>

namespace vozaroz {

// The font name every text of the cheque and of the calibration sheet is printed in; a surface
// finds the face installed for it.
inline constexpr QStringView SongFontName = u"宋体";

// The printer operations the print engine uses, in logical units (millimetres once the page is
// set up). Every operation reports on its own whether it worked, so that the engine can skip a
// failed step and go on with the next one.
//
// Position rules every surface keeps: before the first text the current position is (0, 0), the
// top-left corner of the printable area; a text is placed with the top-left of its first
// character at the current position; afterwards X goes back to 0 and Y moves down by the line
// height of the current font. A failed assignment leaves the position as it was.
// The codes the engine sets: scale mode millimetres, portrait, A3.
inline constexpr int ScaleModeMillimetres = 6;
inline constexpr int OrientationPortrait = 1;
inline constexpr int PaperA3 = 8;

// The ink of a drawn line: Dark for marks that must be read off (ruler ticks, crosshairs), Light
// for a background grid.
enum class LineInk
{
    Dark,
    Light,
};

class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    // Scale mode code; 6 is millimetres, the only one the engine sets.
    virtual bool setScaleMode(int mode) = 0;
    // The two device settings of the page: orientation (1 = portrait) and paper code (8 = A3).
    virtual bool setOrientation(int code) = 0;
    virtual bool setPaperSize(int code) = 0;
    // The logical page: left and top of the printable area and its size in logical units.
    virtual bool setScaleLeft(double value) = 0;
    virtual bool setScaleTop(double value) = 0;
    virtual bool setScaleHeight(double value) = 0;
    virtual bool setScaleWidth(double value) = 0;

    virtual bool setFontName(const QString &name) = 0; // SongFontName for every text of the cheque
    virtual bool setFontSize(double points) = 0;
    virtual bool setFontBold(bool bold) = 0;
    virtual bool setFontItalic(bool italic) = 0;

    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual bool setCurrentX(double x) = 0;
    virtual bool setCurrentY(double y) = 0;

    // Prints one text at the current position (the job starts with the first text).
    virtual bool printText(const QString &text) = 0;

    // Draws a straight line from (x1, y1) to (x2, y2) in logical units; the current position
    // stays. A surface that cannot draw lines returns false.
    virtual bool drawLine(double x1, double y1, double x2, double y2, LineInk ink);

    // The texts printed from now on are the field of layout row `row`; `digitPlace` is the place
    // of a digit cell (0 = 分), -1 for the other rows. A surface that does not name fields
    // ignores it.
    virtual void beginField(PrintField row, int digitPlace);

    // The texts printed from now on, until the next beginField, are marks of the page itself (a
    // ruler's numbers, captions, a heading) rather than a field of the cheque: a surface that
    // guards the printable area leaves them out, and the paper simply cuts off what lies beyond it.
    virtual void beginPageMarks();

    // Ends the job and hands the page to the printer. With no text printed there is no job.
    virtual bool endDoc() = 0;

    // Why the last failed operation failed, in words for the user; "" when nothing failed.
    virtual QString errorText() const = 0;

    // The spooler's number of the job EndDoc handed on; 0 when there is none or it is not known.
    virtual int jobId() const;

    // The name the job goes under in the spooler (ChequeJobTitle), set before the first text; a
    // surface without a spooler ignores it.
    virtual void setJobTitle(const QString &title);
};

} // namespace vozaroz
