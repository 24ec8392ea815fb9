/*
 * Turns the command line into one run of the game and returns that run's result as the exit code.
 * Options are parsed first, then the optional config file is loaded, then the environment is
 * applied on top, and GameApp is built from the two results. Help and version requests end before
 * any settings are read.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "scenes/BuildSettings.h"

#ifndef DEEPDIG_VERSION
#define DEEPDIG_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    std::string error;
    if (!AppOptions::Parse(args, options, error)) {
        std::cerr << "deepdig: " << error << "\n";
        return GameApp::BadUsage;
    }
    if (options.Help) {
        std::cout << AppOptions::Usage();
        return GameApp::Ok;
    }
    if (options.Version) {
        std::cout << "deepdig " << DEEPDIG_VERSION << "\n";
        return GameApp::Ok;
    }

    BuildSettings settings;
    if (!options.ConfigPath.empty()) {
        std::string warnings;
        if (!BuildSettings::Load(options.ConfigPath, settings, error, &warnings)) {
            std::cerr << "deepdig: " << error << "\n";
            return GameApp::BadUsage;
        }
        // Warnings are printed and the run goes on, unlike a failed load.
        if (!warnings.empty()) {
            std::cerr << warnings;
        }
    }
    settings.ApplyEnvironment();

    GameApp app(options, settings);
    if (options.StoreAction()) {
        return app.RunStoreAction();
    }
    return options.ScriptPath.empty() ? app.RunWindow() : app.RunScript();
}
