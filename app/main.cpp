#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vozaroz"));
    QMainWindow window; // the cheque window takes its place
    window.show();
    return app.exec();
}
