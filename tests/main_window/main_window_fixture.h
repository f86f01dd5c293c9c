// A main window created from its form description in a fresh current folder, with scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>

#include "Unit1.h"
#include "application.h"
#include "process_helpers.h"
#include "scripted_ui.h"
#include "sysutils.h"
#include "test_text.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFormat_ = FormatSettings;
        FormatSettings.DecimalSeparator = ',';
        FormatSettings.ThousandSeparator = '.';
        form = new TForm1(Application);
        Form1 = form;
    }
    void TearDown() override {
        delete form;
        Form1 = nullptr;
        FormatSettings = savedFormat_;
    }

    // Shows the window as the message loop does at start (runs FormShow).
    void Start() { form->Show(); }

    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream in(dir.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TSpeedButton* NumberButton(int k) {
        return dynamic_cast<TSpeedButton*>(form->FindComponent("SpeedButton" + std::to_string(k)));
    }

    TempDir dir;
    ScopedCurrentDir cwd{dir.path()};
    ScopedScriptedUi ui;
    TForm1* form = nullptr;

private:
    TFormatSettings savedFormat_;
};
