// Where a file dialog opens for the folder texts the handlers give it.
#include "dialog_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>

#include "process_helpers.h"
#include "scripted_ui.h"

TEST(DialogStartFolder, BackslashesSeparateFoldersAndAMissingFolderGivesTheCurrentOne) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.path());
    // Read after the change of folder, so it is the temporary folder in Qt's own spelling, which
    // the expected paths build on.
    const QString here = QDir::currentPath();
    ASSERT_EQ(mkdir(dir.file("modelos").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("modelos/novos").c_str(), 0700), 0);

    // The first case loses its leading ".\" and its last backslash. The drive path and the missing
    // folder both fall back to the current folder.
    struct Case {
        AnsiString initialDir;
        QString expected;
    } cases[] = {
        {".\\modelos\\", here + "/modelos"},
        {"modelos\\novos", here + "/modelos/novos"},
        {"c:\\velmar\\modelos\\", here},
        {".\\faltando\\", here},
        {QStringToAnsi(here) + "/modelos/", here + "/modelos"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogStartFolder(c.initialDir).toStdString(), c.expected.toStdString()) << c.initialDir;

    // A file of that name is no folder.
    ASSERT_EQ(rmdir(dir.file("modelos/novos").c_str()), 0);
    {
        FILE* f = fopen(dir.file("modelos/novos").c_str(), "w");
        ASSERT_TRUE(f);
        fclose(f);
    }
    // In the table this name gave its own folder; as a file it gives the current folder, not the
    // existing parent "modelos".
    EXPECT_EQ(DialogStartFolder(".\\modelos\\novos").toStdString(), here.toStdString());
}
