// Qt's own texts in Chinese whatever the locale, and a print preview large enough to read.
#include "printing/qt/PrintPreview.h"
#include "support/SampleCheque.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

using namespace vozaroz;

class TstChineseTexts : public QObject
{
    Q_OBJECT

private slots:
    void dialogButtonsAreChinese();
    void previewFitsTheChequeToItsWidth();
};

void TstChineseTexts::dialogButtonsAreChinese()
{
    QLocale::setDefault(
        QLocale(QLocale::English, QLocale::UnitedStates)); // the system's locale plays no part
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_zh_CN.qm")))
        QSKIP("qtbase_zh_CN.qm is not installed (package qt6-translations-l10n)");
    LoadQtChineseTexts();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel); // as the input box builds them
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
}

void TstChineseTexts::previewFitsTheChequeToItsWidth()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(&printer);
    SetUpChequePreview(dialog, test::sampleCheque());
    QVERIFY(dialog.width() >= 900);
    auto *view = dialog.findChild<QPrintPreviewWidget *>();
    QVERIFY(view);
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // The preview's own controls speak Chinese too (the texts were loaded by the case above).
    if (QCoreApplication::translate("QPrintPreviewDialog", "Fit width") != QStringLiteral("Fit width")) {
        auto *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction"));
        QVERIFY(fitWidth);
        QVERIFY(fitWidth->isChecked());
        QCOMPARE(fitWidth->text(), QCoreApplication::translate("QPrintPreviewDialog", "Fit width"));
    }
}

QTEST_MAIN(TstChineseTexts)
#include "tst_chinese_texts.moc"
