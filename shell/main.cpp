// Entry point: the application, the main window, then the hidden options dialog, then the loop.
#include <QApplication>

#include "dopplerform.h"
#include "setunit.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TDopplerForm form;
    form.show();
    OptionDialog = new TOptionDialog(&form);
    return application.exec();
}
