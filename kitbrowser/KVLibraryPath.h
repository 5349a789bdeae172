#pragma once
// Where the kit library lives: the package "Tessakit Library.tessakitlib" in the support folder
// ("Veltrane" in the user's data folder, $XDG_DATA_HOME or ~/.local/share), the same folder the
// program keeps its own support files in. The package holds "Kits", one folder per imported kit, and
// "data", the kit library store.
//
// This is the one place that names the path: the graphics drawer looks for the sample kit at
// KVLibraryPath() + "/Kits/Sample Kit.tessakit", and every kit browser controller opens the store
// inside it. The answer is the same for every caller of the process; nothing is created here
// (KVTessakitLibraryStore::createLibraryFolders makes the folders).
#include <QString>

QString KVLibraryPath();
