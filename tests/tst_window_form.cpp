// The make-up of the main window before start-up: names, captions, places, visibility, limits,
// the digit columns and grid cells under their heads, and captions that fit and can be drawn.

#include "support/FakePrinterService.h"
#include "support/ScriptedPrompter.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/Panel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

using namespace vozaroz;

namespace {

QString captionOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *box = qobject_cast<const QLineEdit *>(w))
        return box->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *group = qobject_cast<const Panel *>(w))
        return group->title();
    return {};
}

QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

} // namespace

class TestWindowForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void designPlaces_data();
    void designPlaces();
    void entryLimits_data();
    void entryLimits();
    void bankButtonsInTwoColumns();
    void digitCellsUnderTheirHeads();
    void gridCellsUnderTheirHeads();
    void gridTipsAndColours();
    void captionsFitAndCanBeDrawn();
    void rareCharactersAreDrawn();

private:
    QTemporaryDir m_dir;
    test::ScriptedPrompter m_prompter;
    test::FakePrinterService m_printers;
    std::unique_ptr<Frminput> m_window;
};

void TestWindowForm::init()
{
    FrminputOptions options;
    options.programFolder = m_dir.path();
    m_window = std::make_unique<Frminput>(m_prompter, m_printers, options);
}

void TestWindowForm::cleanup()
{
    m_window.reset();
}

void TestWindowForm::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");

    const auto row = [](const char *name, const char *type, const char *caption, bool shown) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromLatin1(type)
                            << QString::fromUtf8(caption) << shown;
    };
    // Panels.
    row("Frame4", "vozaroz::Panel", "", true);
    row("FraWritein", "vozaroz::Panel", "输入框", true);
    row("Frame1", "vozaroz::Panel", "参数[F2参考参数]>>>", false);
    row("Frame3", "vozaroz::Panel", "打印机列表", false);
    row("Frabank", "vozaroz::Panel", "支票所属银行", false);
    row("Frabanktype", "vozaroz::Panel", "支票类型", false);
    row("Frasmall", "vozaroz::Panel", "打印整体微调", false);
    row("Labortantitle", "QLabel", "岚禾软件 简单方便", true);
    row("Labdefaultp", "QLabel", "Labdefaultp", true);
    row("LabDesignCompany", "QLabel", "岚禾软件 设计制作", true);
    // Input panel.
    row("Label3", "QLabel", "出票日期：", true);
    row("Text1(0)", "QLineEdit", "2009", true);
    row("Label4", "QLabel", "年", true);
    row("Text1(1)", "QLineEdit", "10", true);
    row("Label5", "QLabel", "月", true);
    row("Text1(2)", "QLineEdit", "15", true);
    row("Label6", "QLabel", "日", true);
    for (const char *name : {"Text5(0)", "Text5(1)", "Text5(2)", "Text6(0)", "Text6(1)", "Text6(2)",
                             "Text3(1)", "Text3(2)", "Text4(2)"})
        row(name, "QLineEdit", "", false);
    row("Label27", "QLabel", "收 款 人：", true);
    row("Text2(1)", "QLineEdit", "", true);
    row("Cmdselectman", "QPushButton", "↑<", false);
    row("Listman", "QListWidget", "", false);
    row("Chkisinlistman", "QCheckBox", "存新收款人入词库", true);
    row("Label2", "QLabel", "金    额：", true);
    row("Text3(0)", "QLineEdit", "", true);
    row("Label7", "QLabel", ">>用  途：", true);
    row("Text4(0)", "QLineEdit", "", true);
    row("Cmdusefor", "QPushButton", "<<", false);
    row("Listusefor", "QListWidget", "", false);
    row("Label9", "QLabel", "附加信息：", true);
    row("Text4(1)", "QLineEdit", "", true);
    row("Label1", "QLabel", "付款行名：", false);
    row("Text2(0)", "QLineEdit", "", false);
    row("Label28", "QLabel", "账号：", false);
    row("Text2(2)", "QLineEdit", "", false);
    row("Cmddefaultload", "QPushButton", "设默认银行", true);
    row("Cmdjournal", "QPushButton", "打印记录", true);
    row("Chkopen", "QCheckBox", "选银行", true);
    row("ChkSimple", "QCheckBox", "切换", true);
    row("CMDPRINT", "QPushButton", "默认机打印↓", true);
    row("Cmdselectp", "QPushButton", "选择机打印", true);
    row("Check1", "QCheckBox", "参数", true);
    // Parameter, printer and fine-tune panels.
    row("Txtleft", "QLineEdit", "左边距", true);
    row("Txttop", "QLineEdit", "上距", true);
    row("Text7", "QLineEdit", "间距", true);
    row("Text8", "QLineEdit", "内容", true);
    row("Text9", "QLineEdit", "字号", true);
    row("Text10", "QLineEdit", "印否", true);
    row("Label8", "QLabel", "支  票  存  根 ", true);
    row("Line31", "QWidget", "", true);
    row("Line2", "QWidget", "", true);
    row("Cmdpreprint", "QPushButton", "预览", true);
    row("List1", "QListWidget", "", true);
    row("Txtright", "QLineEdit", "0", true);
    row("Txtdown", "QLineEdit", "0", true);
    row("Cmdleft", "QPushButton", "向左", true);
    row("Cmdright", "QPushButton", "向右", true);
    row("Cmdup", "QPushButton", "向上", true);
    row("Cmddown", "QPushButton", "向下", true);
    row("Cmdsave", "QPushButton", "微调和参数保存", true);
    // The cheque drawing.
    row("Labbankleft", "QLabel", "支票存根", true);
    row("Label20", "QLabel", "№", true);
    row("Labinfoadd", "QLabel", "附加信息：", true);
    row("Labdate2", "QLabel", "出票日期      年   月   日 ", true);
    row("Labforman2", "QLabel", "收款人：", true);
    row("Labxxje2", "QLabel", "金  额：", true);
    row("Labuserfor2", "QLabel", "用  途：", true);
    row("Label26", "QLabel", "单位主管     会计", true);
    row("Labbank", "QLabel", "银行", true);
    row("Labtype", "QLabel", "支票", true);
    row("Labno", "QLabel", "№", true);
    row("Labdate", "QLabel", "出票日期（大写）", true);
    row("Labyear", "QLabel", "YYYY", true);
    row("Label14", "QLabel", "年", true);
    row("Labmonth", "QLabel", "MM", true);
    row("Label15", "QLabel", "月", true);
    row("Labday", "QLabel", "DD", true);
    row("Label16", "QLabel", "日", true);
    row("Labsubbank", "QLabel", "付款行名称：", true);
    row("Labsubbankno", "QLabel", "出票人账号：", true);
    row("Labforman", "QLabel", "收款人：", true);
    row("Labdayslimited", "QLabel", "本支票限期十天", true);
    row("Frame6", "vozaroz::Panel", "", true);
    row("Labdxjetitle", "QLabel", "人民币 (大写)", true);
    row("Labdxje", "QLabel", "", true);
    row("Frame2", "vozaroz::Panel", "", true);
    row("Labusefor", "QLabel", "用途：", true);
    row("Label10", "QLabel", "上列款项从我账户支付", true);
    row("Label11", "QLabel", "出票人盖章", true);
    row("Label12", "QLabel", "复核", true);
    row("Label13", "QLabel", "记账", true);
    row("Labxxje", "QLabel", "", false);
    row("Frame7", "vozaroz::Panel", "", true);
    row("Listman2", "QListWidget", "", false);
    row("Listusefor2", "QListWidget", "", false);
    row("Line3", "QWidget", "", true);
    row("Line1", "QWidget", "", true);
    row("Line29", "QWidget", "", true);
    row("Line30", "QWidget", "", true);
    // The grid's row captions.
    const char *const rowCaptions[] = {
        "大写日期:", "付款行名称:", "收款人:",   "出票人账号:", "人民币大写:", "人民币小写:",
        "用途:",     "附加信息:",   "出票日期:", "收款人:",     "金额:",       "用途:"};
    for (int r = 1; r <= FieldCount; ++r) {
        const QByteArray name = GridCellName(r, 0).toLatin1();
        QTest::newRow(name.constData()) << GridCellName(r, 0) << QStringLiteral("QLineEdit")
                                        << QString::fromUtf8(rowCaptions[r - 1]) << true;
    }
    const char *const heads[] = {"分", "角", "元", "十", "百", "千", "万", "十", "百", "千", "亿"};
    for (int i = 0; i <= 10; ++i) {
        const QByteArray name = ElementName(u"Labsmallnum", i).toLatin1();
        QTest::newRow(name.constData())
            << QString::fromLatin1(name) << QStringLiteral("QLabel") << QString::fromUtf8(heads[i]) << true;
    }
    for (int i = 0; i < 16; ++i) {
        const QByteArray name = ElementName(u"Optionbank", i).toLatin1();
        QTest::newRow(name.constData())
            << QString::fromLatin1(name) << QStringLiteral("QRadioButton") << BankNames()[i] << true;
    }
    QTest::newRow("Optionctype(0)") << QStringLiteral("Optionctype(0)") << QStringLiteral("QRadioButton")
                                    << QStringLiteral("现金支票") << true;
    QTest::newRow("Optionctype(1)") << QStringLiteral("Optionctype(1)") << QStringLiteral("QRadioButton")
                                    << QStringLiteral("转帐支票") << true;
}

void TestWindowForm::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QFETCH(bool, shown);

    QWidget *w = m_window->control(name);
    QVERIFY(w);
    QCOMPARE(w->objectName(), name);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), type);
    QCOMPARE(captionOf(w), caption);
    QCOMPARE(!w->isHidden(), shown);
}

void TestWindowForm::designPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");

    QTest::newRow("client area") << QString() << twips(0, 0, 14880, 8370);
    QTest::newRow("Frame4") << QStringLiteral("Frame4") << twips(60, -60, 14775, 3795);
    QTest::newRow("FraWritein") << QStringLiteral("FraWritein") << twips(3120, 3780, 5715, 3375);
    QTest::newRow("Frame1") << QStringLiteral("Frame1") << twips(8880, 3780, 5835, 4095);
    QTest::newRow("Frabank") << QStringLiteral("Frabank") << twips(60, 3780, 2955, 3135);
    QTest::newRow("Frabanktype") << QStringLiteral("Frabanktype") << twips(60, 6960, 2955, 615);
    QTest::newRow("Frasmall") << QStringLiteral("Frasmall") << twips(3120, 7200, 5715, 675);
    QTest::newRow("Labortantitle") << QStringLiteral("Labortantitle") << twips(1260, 4440, 1695, 435);
    QTest::newRow("Labdefaultp") << QStringLiteral("Labdefaultp") << twips(3120, 7200, 5655, 495);
    QTest::newRow("Line29") << QStringLiteral("Line29") << QRect(4, 276, 197, 1);
    QTest::newRow("Line30") << QStringLiteral("Line30") << QRect(200, 276, 1, 57);
    QTest::newRow("Line1") << QStringLiteral("Line1") << QRect(4, 528, 985, 1);
    QTest::newRow("Line3") << QStringLiteral("Line3") << QRect(196, 0, 1, 254);
    QTest::newRow("Labinfoadd") << QStringLiteral("Labinfoadd") << twips(180, 960, 2715, 1575);
    QTest::newRow("Labdayslimited") << QStringLiteral("Labdayslimited") << twips(3240, 1380, 315, 1335);
    QTest::newRow("Frame6") << QStringLiteral("Frame6") << twips(3900, 1200, 10215, 1035);
    QTest::newRow("Frame2") << QStringLiteral("Frame2") << twips(5640, 120, 3615, 875);
    QTest::newRow("Frame7") << QStringLiteral("Frame7") << twips(9780, 2280, 4335, 555);
}

void TestWindowForm::designPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);

    QWidget *w = name.isEmpty() ? m_window.get() : m_window->control(name);
    QCOMPARE(w->geometry().topLeft() - (name.isEmpty() ? w->geometry().topLeft() : QPoint()),
             place.topLeft());
    QCOMPARE(w->size(), place.size());
}

void TestWindowForm::entryLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");

    QTest::newRow("year") << QStringLiteral("Text1(0)") << 8;
    QTest::newRow("month") << QStringLiteral("Text1(1)") << 2;
    QTest::newRow("day") << QStringLiteral("Text1(2)") << 2;
    QTest::newRow("payer bank") << QStringLiteral("Text2(0)") << 12;
    QTest::newRow("amount") << QStringLiteral("Text3(0)") << 12;
    QTest::newRow("purpose") << QStringLiteral("Text4(0)") << 20;
    QTest::newRow("additional information") << QStringLiteral("Text4(1)") << 100;
    QTest::newRow("Text4(2)") << QStringLiteral("Text4(2)") << 2;
}

void TestWindowForm::entryLimits()
{
    QFETCH(QString, name);
    QFETCH(int, maxLength);

    QLineEdit *box = m_window->textBox(name);
    QCOMPARE(box->maxLength(), maxLength);
    // Typing stops at the limit.
    box->clear();
    QTest::keyClicks(box, QString(maxLength + 3, QLatin1Char('7')));
    QCOMPARE(box->text().size(), maxLength);
}

void TestWindowForm::bankButtonsInTwoColumns()
{
    // 0..7 down the left column, 8..15 down the right one, row by row side by side.
    for (int i = 0; i < 8; ++i) {
        const QRect left = m_window->bankButton(i)->geometry();
        const QRect right = m_window->bankButton(i + 8)->geometry();
        QCOMPARE(left.x(), m_window->bankButton(0)->x());
        QCOMPARE(right.x(), m_window->bankButton(8)->x());
        QCOMPARE(right.y(), left.y());
        QVERIFY(left.right() < right.left());
        if (i > 0)
            QVERIFY(left.top() > m_window->bankButton(i - 1)->geometry().bottom());
        QVERIFY(m_window->panel(QStringLiteral("Frabank"))->rect().contains(right));
    }
    // The design-time selection, and the transfer button right of the cash one.
    QVERIFY(m_window->bankButton(3)->isChecked());
    QVERIFY(m_window->typeButton(0)->isChecked());
    QVERIFY(m_window->typeButton(1)->x() > m_window->typeButton(0)->geometry().right());
}

void TestWindowForm::digitCellsUnderTheirHeads()
{
    // Place 10 (亿) leftmost to place 0 (分) rightmost, every digit cell under its own head.
    for (int i = 0; i <= 10; ++i) {
        const QRect head = m_window->label(ElementName(u"Labsmallnum", i))->geometry();
        const QRect digit = m_window->label(ElementName(u"Labsmallnum2", i))->geometry();
        QVERIFY(digit.top() > head.bottom());
        QVERIFY2(qAbs(digit.center().x() - head.center().x()) <= 4, qPrintable(QString::number(i)));
        if (i < 10)
            QVERIFY(m_window->label(ElementName(u"Labsmallnum", i + 1))->geometry().right() < head.left());
    }
    QCOMPARE(m_window->label(QStringLiteral("Labsmallnum(10)"))->x(), 120 / 15);
}

void TestWindowForm::gridCellsUnderTheirHeads()
{
    const auto span = [this](const QString &name) {
        const QRect r = m_window->control(name)->geometry();
        return std::pair(r.left(), r.right());
    };
    const auto under = [&](int row, int cell, std::initializer_list<const char *> heads) {
        const auto [left, right] = span(GridCellName(row, cell));
        const auto first = span(QString::fromLatin1(*heads.begin()));
        const auto last = span(QString::fromLatin1(*(heads.end() - 1)));
        return left >= first.first && right <= last.second;
    };
    for (int row : {1, 9}) {
        QVERIFY(under(row, 1, {"Txtleft"}) && under(row, 3, {"Txtleft"}) && under(row, 5, {"Txtleft"}));
        QVERIFY(m_window->gridCell(row, 1)->x() < m_window->gridCell(row, 3)->x());
        QVERIFY(m_window->gridCell(row, 3)->x() < m_window->gridCell(row, 5)->x());
        QVERIFY(under(row, 2, {"Txttop"}) && under(row, 4, {"Text9"}));
    }
    for (int row : {2, 3, 4}) {
        QVERIFY(under(row, 1, {"Txtleft"}) && under(row, 2, {"Txttop"}) && under(row, 3, {"Text7", "Text8"}));
        QVERIFY(m_window->gridCell(row, 3)->width() > m_window->control(QStringLiteral("Text8"))->width());
        QVERIFY(under(row, 4, {"Text9"}) && under(row, 5, {"Text10"}));
    }
    for (int row : {5, 7, 10, 11, 12})
        QVERIFY(under(row, 3, {"Text8"}) && under(row, 4, {"Text9"}) && under(row, 5, {"Text10"}));
    for (int row : {6, 8})
        QVERIFY(under(row, 3, {"Text7"}) && under(row, 4, {"Text9"}) && under(row, 5, {"Text10"}));
    // Rows top to bottom, the stub rows below Line31 and beside Label8.
    for (int row = 2; row <= FieldCount; ++row)
        QVERIFY(m_window->gridCell(row, 1)->y() > m_window->gridCell(row - 1, 1)->geometry().bottom() - 1);
    const int line31 = m_window->control(QStringLiteral("Line31"))->y();
    QVERIFY(m_window->gridCell(7, 1)->geometry().bottom() < line31 && m_window->gridCell(8, 1)->y() > line31);
    const QRect label8 = m_window->control(QStringLiteral("Label8"))->geometry();
    QVERIFY(label8.top() >= m_window->gridCell(8, 0)->y() &&
            label8.bottom() <= m_window->gridCell(12, 0)->geometry().bottom());
    QVERIFY(label8.right() < m_window->gridCell(8, 0)->x());
}

void TestWindowForm::gridTipsAndColours()
{
    const auto tip = [this](int row, int cell) { return m_window->gridCell(row, cell)->toolTip(); };
    QCOMPARE(tip(1, 1), QStringLiteral("年首字左距"));
    QCOMPARE(tip(1, 3), QStringLiteral("月首字左距"));
    QCOMPARE(tip(1, 5), QStringLiteral("日首字左距"));
    QCOMPARE(tip(9, 1), QStringLiteral("年首字左距"));
    QCOMPARE(tip(9, 5), QStringLiteral("日首字左距"));
    QCOMPARE(tip(6, 1), QStringLiteral("[亿]列左距"));
    QCOMPARE(tip(6, 3), QStringLiteral("列间隔"));
    QCOMPARE(tip(8, 3), QStringLiteral("行间距"));
    QCOMPARE(tip(8, 4), QStringLiteral("本格特别填写每行字数，而不是字号。"));
    QCOMPARE(tip(3, 1), QString());
    QCOMPARE(m_window->textBox(QStringLiteral("Text9"))->toolTip(),
             QStringLiteral("附加信息特别填写的是字数不是字号"));
    QCOMPARE(m_window->textBox(QStringLiteral("Text4(2)"))->toolTip(), QStringLiteral(".9帮助"));

    const auto base = [this](const QString &name) {
        return m_window->textBox(name)->palette().color(QPalette::Base);
    };
    const auto ink = [this](const QString &name) {
        return m_window->textBox(name)->palette().color(QPalette::Text);
    };
    QCOMPARE(base(GridCellName(6, 3)), QColor(0, 0, 255));
    QCOMPARE(ink(GridCellName(6, 3)), QColor(Qt::white));
    QCOMPARE(base(GridCellName(8, 3)), QColor(0, 0, 255));
    QCOMPARE(base(GridCellName(8, 4)), QColor(128, 128, 128));
    QCOMPARE(ink(GridCellName(8, 4)), QColor(Qt::white));
    QVERIFY(base(QStringLiteral("Text7")) != base(QStringLiteral("Text8")));
    QVERIFY(ink(GridCellName(2, 3)) != ink(GridCellName(3, 3)));
    QCOMPARE(ink(GridCellName(2, 3)), ink(GridCellName(4, 3)));
    // The capital date in blue; the heads and captions read-only, the values editable.
    QCOMPARE(m_window->label(QStringLiteral("Labyear"))->palette().color(QPalette::WindowText),
             QColor(0, 0, 255));
    QVERIFY(m_window->textBox(QStringLiteral("Txtleft"))->isReadOnly());
    QVERIFY(m_window->gridCell(5, 0)->isReadOnly());
    QVERIFY(!m_window->gridCell(5, 1)->isReadOnly());
}

void TestWindowForm::captionsFitAndCanBeDrawn()
{
    // Every caption is drawn whole in one line (word-wrapped labels: within their box), and the
    // window's face has a glyph for every character, so no caption shows boxes.
    const QRawFont face = QRawFont::fromFont(m_window->font());
    QVERIFY(face.isValid());
    for (QWidget *w : m_window->controls()) {
        const QString caption = captionOf(w);
        if (caption.isEmpty())
            continue;
        const QString name = w->objectName();
        const QRawFont own = QRawFont::fromFont(w->font());
        for (const QChar c : caption) {
            if (!c.isSpace())
                QVERIFY2(own.supportsCharacter(c), qPrintable(name + QStringLiteral(": ") + c));
        }
        const QFontMetrics metrics(w->font());
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
            const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 10000), flags, caption);
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height() + 2,
                     qPrintable(name));
        } else if (auto *box = qobject_cast<QLineEdit *>(w)) {
            QVERIFY2(metrics.horizontalAdvance(caption) <= box->width() - 4, qPrintable(name));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (qobject_cast<QPushButton *>(button))
                QVERIFY2(metrics.horizontalAdvance(caption) + 8 <= button->width(), qPrintable(name));
            else
                QVERIFY2(button->sizeHint().width() <= button->width(),
                         qPrintable(name + QStringLiteral(" needs %1").arg(button->sizeHint().width())));
        } else if (auto *group = qobject_cast<Panel *>(w)) {
            QVERIFY2(metrics.horizontalAdvance(caption) + 16 <= group->width(), qPrintable(name));
        }
    }
}

void TestWindowForm::rareCharactersAreDrawn()
{
    // The captions' face holds only the GB2312 set: a name with a character outside it (堃, 喆)
    // is drawn by the next face of the program font, never as an empty box.
    const QString text = QStringLiteral("李堃喆建材有限公司№￥");
    QTextLayout layout(text, ProgramFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 index : run.glyphIndexes())
            QVERIFY2(index != 0, qPrintable(run.rawFont().familyName()));
        glyphs += run.glyphIndexes().size();
    }
    QCOMPARE(glyphs, text.size());
}

QTEST_MAIN(TestWindowForm)
#include "tst_window_form.moc"
