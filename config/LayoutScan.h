#pragma once

// A scan (or a photograph) of a blank cheque, shown under the layout view of one bank and cheque
// type, never printed. It is kept beside the settings file, never in it: the image as it was
// chosen (layoutscan-<bank>-<type>.png or .jpg) and, in a small text file of its own
// (layoutscan-<bank>-<type>.txt), what places it on the page. Both are written with the rules of
// SafeFile.h: a new file renamed onto the name, never through a link.

#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <optional>

namespace vozaroz {

enum class ScanFormat
{
    Png,
    Jpeg,
};

// The format of an image by its first bytes; nullopt when it is neither PNG nor JPEG.
std::optional<ScanFormat> ScanFormatOf(const QByteArray &bytes);

// What places the image on the page: two marks the user set on the image (pixels from its top-left
// corner), their distance on the form in millimetres, and where the first mark lies on the page
// (millimetres in the print's frame). The second mark lies on the same horizontal line of the form
// as the first, to its right (the two ends of the form's top edge, say).
struct ScanPlacement
{
    QPointF first;
    QPointF second;
    double distance = 0;
    QPointF place;
    bool operator==(const ScanPlacement &) const = default;
};

// The similarity (scale, rotation and shift, no shear) that takes the image's pixels to the page's
// millimetres: the first mark to `place`, the second `distance` mm right of it. nullopt when the
// marks coincide or a number is not finite or the distance not positive.
std::optional<QTransform> ScanToPage(const ScanPlacement &placement);

// What a placement may hold: a distance and a place of at most this many millimetres either way (a
// cheque is far smaller), and marks at least this many pixels apart, on the image.
inline constexpr double ScanLargestMillimetres = 1000;
inline constexpr double ScanShortestMarkPixels = 10;

// The scale file of a scan: the format and size of its image and its placement.
struct ScanRecord
{
    ScanFormat format = ScanFormat::Png;
    QSize imageSize;
    ScanPlacement placement;
    bool operator==(const ScanRecord &) const = default;
};

// The scale file's text ("key=value" lines) and its reading; nullopt for a text that lacks a
// value, holds one that is not a number, or a placement beyond the limits above or that ScanToPage
// refuses.
QByteArray ScanRecordText(const ScanRecord &record);
std::optional<ScanRecord> ReadScanRecordText(const QByteArray &text);

// The two files of bank/type in `folder`.
QString ScanImagePath(const QString &folder, int bank, int type, ScanFormat format);
QString ScanRecordPath(const QString &folder, int bank, int type);

// An image larger than this is not taken.
inline constexpr qint64 ScanImageSizeCap = 40 * 1024 * 1024;

struct StoredScan
{
    ScanRecord record;
    QByteArray image;
};

// The scan of bank/type. nullopt with *error empty when there is none; nullopt with *error set
// when the files cannot be read or do not belong together (say, a scale file without its image).
std::optional<StoredScan> LoadLayoutScan(const QString &folder, int bank, int type, QString *error);

// Keeps `image` with `record` as the scan of bank/type: the image first, then the scale file, each
// renamed onto its name; an image of the other format is removed. False with *error when the image
// is not of the record's format, the record would not read back, a name is not a plain file or a
// write fails; the scale file is then left as it was.
bool SaveLayoutScan(const QString &folder, int bank, int type, const QByteArray &image,
                    const ScanRecord &record, QString *error);

// Removes the scan of bank/type (its scale file first). A name that is not a plain file is left
// and named in *error.
bool RemoveLayoutScan(const QString &folder, int bank, int type, QString *error);

} // namespace vozaroz
