#include "vibrascan/app/data/open_evolutions.h"

#include <algorithm>
#include <system_error>

namespace vibrascan {

namespace {

constexpr std::string_view programTitle = "Vibrascan";

bool anyHolds(const std::vector<std::string>& arguments, std::string_view part)
{
    return std::any_of(arguments.begin(), arguments.end(), [part](const std::string& argument) {
        return argument.find(part) != std::string::npos;
    });
}

void reportNotFound(const std::filesystem::path& file, common::CoreUi& ui)
{
    ui.message("Modal evolution file not found:\n" + file.string(), "Error",
               common::MessageIcon::Error);
}

// Ends the opening whichever way it went.
class ReadyAtEnd {
public:
    explicit ReadyAtEnd(const std::function<void(std::string_view)>& statusText)
        : statusText_(statusText)
    {
        statusText_("Open Modal Evolutions. Please Wait ...");
    }
    ~ReadyAtEnd() { statusText_("Ready"); }
    ReadyAtEnd(const ReadyAtEnd&) = delete;
    ReadyAtEnd& operator=(const ReadyAtEnd&) = delete;

private:
    const std::function<void(std::string_view)>& statusText_;
};

}  // namespace

CommandLineRequest commandLineRequest(const std::vector<std::string>& arguments)
{
    if (anyHolds(arguments, ".vsw"))
        return CommandLineRequest::Workspace;
    if (anyHolds(arguments, ".evm") || anyHolds(arguments, ".ev2"))
        return CommandLineRequest::Evolutions;
    return CommandLineRequest::Nothing;
}

OpenedEvolutions OpenEvols(EvolutionCollection& evolutions,
                           const std::vector<std::filesystem::path>& files, common::CoreUi& ui,
                           const std::function<void(std::string_view)>& statusText)
{
    OpenedEvolutions opened;
    if (files.empty())
        return opened;
    const ReadyAtEnd status(statusText);

    for (const std::filesystem::path& file : files) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            reportNotFound(file, ui);
            opened.stopped = true;
            return opened;
        }
    }

    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        if (evolutions.find(name)) {
            ui.message("Modal Evolution [" + name + "] Already Loaded.", std::string(programTitle),
                       common::MessageIcon::Warning);
            continue;
        }
        auto evolution = std::make_shared<EVM>();
        evolution->Path = file.parent_path().string();
        evolution->Name = name;
        if (const Status failure = evolution->Contruct()) {
            if (failure->number == errnum::FileNotFound)
                reportNotFound(file, ui);
            else
                ui.message(errorMessageText(*failure, ErrorPlace::Module, "mdlMain"), "Error",
                           common::MessageIcon::Error);
            opened.stopped = true;
            return opened;
        }
        evolution->Id = static_cast<std::int32_t>(evolutions.size() + 1);
        evolutions.add(evolution);
        opened.loaded.push_back(evolution);
    }
    return opened;
}

}  // namespace vibrascan
