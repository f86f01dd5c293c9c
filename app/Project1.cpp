// Program start: the application object, the main window, the message loop.
#include "Unit1.h"
#include "application.h"

int main(int, char** argv) {
    TApplication application;
    application.Initialize(argv[0]);
    application.SetIcon(":/forms/pictures/app_icon.png");
    try {
        application.CreateForm(Form1);
    } catch (const std::exception& error) {
        application.ShowException(error);
        return 1;
    }
    application.Run();
    return 0;
}
