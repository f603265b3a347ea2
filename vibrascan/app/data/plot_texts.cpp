#include "vibrascan/app/data/plot_texts.h"

#include <cctype>

#include "common/text_format.h"

namespace vibrascan {

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

Result<std::string> autoHeader(const EVM& reference, const AirplaneInfo& aircraft, const std::string& title)
{
    const Param& param = reference.Param;
    if (!aircraft.MassConfs.find(param.Mass))
        return makeError(errnum::InvalidArgument, "no mass configuration \"" + param.Mass + "\"");
    return replaced(param.Airplane, "VNT", "VNT-") + " - Configuration " + upper(param.Mass) + "\r\n" +
           reference.Method + " Method - Mach No. " + machText(param.Mach) + "\r\n" + title;
}

Result<std::array<ReferenceSpeed, 3>> autoReferenceSpeeds(const EVM& reference, const AirplaneInfo& aircraft)
{
    const FlutterEnvelope* envelope = aircraft.envelopeAt(reference.Param.Mach);
    if (!envelope)
        return makeError(errnum::InvalidArgument, "no flutter envelope for Mach " + machText(reference.Param.Mach));
    return std::array<ReferenceSpeed, 3>{ReferenceSpeed{envelope->Ceiling, aircraft.CeTag},
                                         ReferenceSpeed{envelope->Vd, aircraft.VdTag + "    "},
                                         ReferenceSpeed{envelope->VL, "       " + aircraft.VLTag}};
}

std::optional<std::string> referenceSpeedsOffAxis(const std::vector<ReferenceSpeed>& speeds, float vmin,
                                                  float vmax)
{
    std::vector<std::string> off;
    for (const ReferenceSpeed& speed : speeds)
        if (!(vmin <= speed.position && speed.position <= vmax))
            off.push_back(common::cformat("%.7g", double(speed.position)) + " (" + trimmed(speed.caption) + ")");
    if (off.empty())
        return std::nullopt;
    std::string named = off.front();
    for (std::size_t i = 1; i < off.size(); ++i)
        named += ", " + off[i];
    const bool one = off.size() == 1;
    return std::string(one ? "The reference speed " : "The reference speeds ") + named +
           (one ? " lies" : " lie") + " outside the speed axis (" + common::cformat("%.7g", double(vmin)) +
           " to " + common::cformat("%.7g", double(vmax)) + ") and " + (one ? "is" : "are") +
           " not drawn: Set Scale can take " + (one ? "it" : "them") + " in.";
}

std::optional<std::string> legendCell(const EVM& evolution, int entry)
{
    const auto& legends = evolution.Param.Legends;
    if (entry == -1)
        return evolution.Name;
    if (entry == 0) {
        std::string all;
        for (const auto& legend : legends)
            all += legend.item + "; ";
        return all;
    }
    if (entry < 0 || std::size_t(entry) > legends.size())
        return std::nullopt;
    return legends[std::size_t(entry) - 1].item;
}

std::vector<LegendLine> legendLines(const std::vector<LegendSeries>& series)
{
    std::vector<LegendLine> lines;
    for (const LegendSeries& s : series)
        if (!s.legendText.empty())
            lines.push_back({"[" + s.markerTag + "] " + s.legendText, s.colour});
    return lines;
}

}  // namespace vibrascan
