#include "vibrascan/app/data/airplane_info.h"

#include <string_view>
#include <vector>

#include "vibrascan/app/data/field_values.h"
#include "vibrascan/app/data/text_source.h"
#include "vibrascan/app/data/text_split.h"

namespace vibrascan {

namespace {

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The fields of `text` split at "|"; fewer than `needed` is error 9.
std::vector<std::string_view> fields(std::string_view text, std::size_t needed,
                                     const TextSource& source)
{
    const std::vector<std::string_view> result = splitAt(text, '|');
    if (result.size() < needed)
        throwError(errnum::SubscriptOutOfRange,
                   std::to_string(result.size()) + " fields where " + std::to_string(needed) +
                       " are needed (" + source.where() + ")");
    return result;
}

struct KeyAndRest {
    std::string key;
    std::string_view rest;
};

KeyAndRest cutAtEquals(std::string_view line, const TextSource& source)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        throwError(errnum::SubscriptOutOfRange, "no \"=\" in the row (" + source.where() + ")");
    return {std::string(line.substr(0, equals)), line.substr(equals + 1)};
}

template <typename T>
void addUnique(KeyedList<T>& list, std::string key, T item, const TextSource& source)
{
    const std::string shown = key;
    if (!list.add(std::move(key), std::move(item)))
        throwError(errnum::DuplicateKey, "the key " + shown + " is repeated (" + source.where() + ")");
}

float number(std::string_view text, std::size_t field, const TextSource& source)
{
    return singleField(text, "field " + std::to_string(field) + " of " + source.where());
}

// The rows of a section, up to its empty line or the end of the file.
template <typename ReadRow>
void forEachRow(TextSource& source, ReadRow readRow)
{
    while (!source.atEnd()) {
        const std::string& line = source.next();
        if (line.empty())
            return;
        readRow(line);
    }
}

void readMassConfigs(TextSource& source, AirplaneInfo& info)
{
    forEachRow(source, [&](std::string_view line) {
        KeyAndRest row = cutAtEquals(line, source);
        const std::vector<std::string_view> f = fields(row.rest, 5, source);
        MassConf conf;
        conf.ShortName = f[0];
        conf.Mval = f[1];
        conf.LongName = f[2];
        conf.CGpos = f[3];
        conf.CGval = f[4];
        addUnique(info.MassConfs, std::move(row.key), std::move(conf), source);
    });
}

void readMechanisms(TextSource& source, AirplaneInfo& info)
{
    forEachRow(source, [&](std::string_view line) {
        const std::vector<std::string_view> f = fields(line, 11, source);
        FlutterMechanism mechanism;
        mechanism.ShortName = f[0];
        mechanism.LongName = f[1];
        mechanism.fmin = number(f[2], 3, source);
        mechanism.fmax = number(f[3], 4, source);
        mechanism.fthick = number(f[4], 5, source);
        mechanism.gmin = number(f[5], 6, source);
        mechanism.gmax = number(f[6], 7, source);
        mechanism.gthick = number(f[7], 8, source);
        mechanism.vmin = number(f[8], 9, source);
        mechanism.vmax = number(f[9], 10, source);
        mechanism.vthick = number(f[10], 11, source);
        addUnique(info.FlutterMechs, std::string(f[0]), std::move(mechanism), source);
    });
}

void readEnvelopes(TextSource& source, AirplaneInfo& info)
{
    bool firstRow = true;
    forEachRow(source, [&](std::string_view line) {
        const bool tagLine = firstRow && line.substr(0, 3) == "TAG";
        firstRow = false;
        KeyAndRest row = cutAtEquals(line, source);
        const std::vector<std::string_view> f = fields(row.rest, 3, source);
        if (tagLine) {
            info.CeTag = f[0];
            info.VdTag = f[1];
            info.VLTag = f[2];
            return;
        }
        FlutterEnvelope envelope;
        envelope.Ceiling = number(f[0], 1, source);
        envelope.Vd = number(f[1], 2, source);
        envelope.VL = number(f[2], 3, source);
        addUnique(info.FlutterEnvs, std::move(row.key), envelope, source);
    });
}

}  // namespace

Status AirplaneInfo::Create()
{
    try {
        AirplaneInfo read = *this;
        TextSource source(Filename);
        while (!source.atEnd()) {
            const std::string& line = source.next();
            if (contains(line, "[MASS CONFIG. DESCRIPTION]"))
                readMassConfigs(source, read);
            else if (contains(line, "[FLUTTER MECHANISM]"))
                readMechanisms(source, read);
            else if (contains(line, "[FLUTTER ENVELOPE]"))
                readEnvelopes(source, read);
        }
        *this = std::move(read);
    } catch (const AppErrorException& e) {
        return e.error();
    }
    return std::nullopt;
}

}  // namespace vibrascan
