// A main window created from its form description in a fresh current folder, with scripted dialogs.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <fstream>
#include <memory>
#include <string>

#include "Unit1.h"
#include "application.h"
#include "process_helpers.h"
#include "scripted_ui.h"
#include "sysutils.h"
#include "test_text.h"

// A settings record with the two links; the bytes after each link's characters are `filler`.
inline std::string SettingsRecord(const std::string& mural, const std::string& header, char filler = '\0') {
    std::string bytes(162, filler);
    bytes[0] = static_cast<char>(mural.size());
    bytes.replace(1, mural.size(), mural);
    bytes[81] = static_cast<char>(header.size());
    bytes.replace(82, header.size(), header);
    return bytes;
}

// Names in a folder, sorted, without "." and "..".
inline std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// True when this process holds a descriptor open on the given path.
inline bool HoldsOpen(const std::string& path) {
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) return false;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) {
        ADD_FAILURE() << "cannot list /proc/self/fd";
        return false;
    }
    bool found = false;
    while (dirent* entry = readdir(fds)) {
        char target[PATH_MAX];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, n) == real) found = true;
    }
    closedir(fds);
    return found;
}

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

    void Select(std::initializer_list<int> numbers) {
        for (int k : numbers) NumberButton(k)->Click();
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
