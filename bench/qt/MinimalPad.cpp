// The smallest Qt text pad, the start-up baseline for the Linux program: a window with a File menu and
// one plain text box.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("MinimalPad");
    window.menuBar()->addMenu("&File")->addAction("E&xit", &window, &QWidget::close);
    window.setCentralWidget(new QPlainTextEdit(&window));
    window.resize(561, 426);
    window.show();
    return application.exec();
}
