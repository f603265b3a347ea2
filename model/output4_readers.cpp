#include "model/output4_readers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "common/numbers.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "model/output4_file.h"

namespace aero {

namespace {

const char* const caption = "Problema";
constexpr double unsteadyShare = 0.01;

enum class Target { Aic, Ajj };

// An n x n matrix of zeros. Its storage is offered huge pages before it is
// first touched: on a virtual machine the faults of 4 KB pages of a
// whole-aircraft matrix cost more than reading its file.
template <class Matrix>
void zeroedForRecords(Matrix& staging, alglib::ae_int_t n)
{
    staging.setlength(n, n);
    if (n == 0)
        return;
    const auto rowBytes = static_cast<std::size_t>(n) * sizeof(staging[0][0]);
    const auto first = reinterpret_cast<std::uintptr_t>(&staging[0][0]);
    const auto last = reinterpret_cast<std::uintptr_t>(&staging[n - 1][0]) + rowBytes;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (first + page - 1) / page * page;
    if (last > start + page)
        ::madvise(reinterpret_cast<void*>(start), (last - start) / page * page, MADV_HUGEPAGE);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        std::memset(static_cast<void*>(&staging[i][0]), 0, rowBytes);
}

template <class Matrix, class Store>
bool readRecords(AeroModelData& model, Output4Reader& reader, alglib::ae_int_t n, Matrix& staging,
                 Store store)
{
    zeroedForRecords(staging, n);
    model.ui->progressBegin(static_cast<unsigned>(n));
    const bool read = reader.readRecords(
        [&](const Output4Record& record) {
            if (record.column >= n)
                return;
            for (std::size_t k = 0; k < record.values.size(); ++k) {
                const std::int64_t row = record.firstRow + static_cast<std::int64_t>(k);
                if (row < n)
                    store(record.column, staging[record.column][row], record.values[k]);
            }
        },
        [&] {
            model.ui->progressStep();
            return !model.ui->cancelRequested();
        });
    if (!reader.error().empty())
        model.ui->message(reader.error(), caption, common::MessageIcon::Error);
    return read;
}

// A steady AIC is stored complex with imaginary parts of 0; an AJJ of a
// reduced frequency above 0 has imaginary parts of the order of its real ones.
// Those of a quasi-steady one (below 1 % of the largest real part) are
// dropped with the rest.
bool steadyMatrix(AeroModelData& model, const std::filesystem::path& path, const std::vector<double>& largestReal,
                  const std::vector<double>& largestImaginary)
{
    const double real = largestReal.empty() ? 0.0 : *std::max_element(largestReal.begin(), largestReal.end());
    const double imaginary =
        largestImaginary.empty() ? 0.0 : *std::max_element(largestImaginary.begin(), largestImaginary.end());
    if (!(imaginary > unsteadyShare * real))
        return true;
    const std::string share =
        real > 0.0 ? common::cformat("%.0f %% of its largest real part", 100.0 * imaginary / real) : "above 0";
    model.ui->message("\"" + path.string() + "\" holds a matrix whose imaginary parts reach " + share +
                          ": an unsteady AJJ, not a steady AIC. The AIC is unchanged.",
                      caption, common::MessageIcon::Error);
    return false;
}

// A file may hold more than its first matrix (an AJJ per reduced frequency):
// the user hears which one was read.
void tellLaterContent(const AeroModelData& model, const std::filesystem::path& path, const Output4Header& header,
                      const Output4Reader::LaterContent& later)
{
    const std::string name = header.name.empty() ? "without a name" : header.name;
    if (!later.matrices.empty()) {
        std::string names;
        for (const std::string& next : later.matrices)
            names += (names.empty() ? "" : ", ") + next;
        model.ui->message("\"" + path.string() + "\" holds " + std::to_string(later.matrices.size() + 1) +
                              " matrices: the first, " + name + ", was read; " + names +
                              (later.matrices.size() == 1 ? " follows" : " follow") + " and " +
                              (later.matrices.size() == 1 ? "was" : "were") + " not read.",
                          caption, common::MessageIcon::Warning);
    } else if (!later.otherContent.empty()) {
        model.ui->message("\"" + path.string() + "\": the matrix " + name + " was read; after its end record the file "
                              "goes on, from " + later.otherContent + ", with what is no OUTPUT4 matrix.",
                          caption, common::MessageIcon::Warning);
    }
}

bool readOp4(AeroModelData& model, const std::filesystem::path& path, Output4Reader::Format format,
             Target target)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    // The AIC is kept in single precision. The file is read whole, aside.
    std::optional<Output4Reader> opened;
    model.ui->runAside([&] {
        opened.emplace(path, format,
                       target == Target::Aic ? Output4Reader::Precision::Single : Output4Reader::Precision::Double);
    });
    if (model.ui->cancelRequested())
        return false;
    Output4Reader& reader = *opened;
    Output4Header header;
    if (!reader.readHeader(header)) {
        const std::string text = reader.openFailed() ? "Unable to open the file\n\n" + reader.error()
                                                     : reader.error();
        model.ui->message(text, caption, common::MessageIcon::Error);
        return false;
    }
    if (header.ncol != n || header.nrow != n) {
        const common::Answer answer =
            model.ui->ask("AIC incompatível\n\nThe file holds a " + std::to_string(header.nrow) + " x " +
                              std::to_string(header.ncol) + " matrix; the model has " +
                              std::to_string(n) + " boxes.",
                          caption, common::Buttons::OkCancel);
        // Only the ASCII AJJ read may go on (Cancel), keeping what fits the model.
        const bool readOn = target == Target::Ajj && format == Output4Reader::Format::Ascii &&
                            answer == common::Answer::Cancel;
        if (!readOn)
            return false;
    }
    const std::string what = "a " + std::to_string(n) + " x " + std::to_string(n) + " matrix";
    const bool read = withMemoryCheck(*model.ui, what, caption, [&] {
        if (target == Target::Aic) {
            alglib::real_2d_array staging;
            // Largest parts of each record, written by one thread at a time.
            std::vector<double> largestReal(static_cast<std::size_t>(n), 0.0);
            std::vector<double> largestImaginary(static_cast<std::size_t>(n), 0.0);
            if (!readRecords(model, reader, n, staging,
                             [&](std::int64_t record, double& to, const std::complex<double>& v) {
                                 to = common::toSingle(v.real());
                                 double& real = largestReal[static_cast<std::size_t>(record)];
                                 double& imaginary = largestImaginary[static_cast<std::size_t>(record)];
                                 real = std::max(real, std::fabs(v.real()));
                                 imaginary = std::max(imaginary, std::fabs(v.imag()));
                             }))
                return false;
            if (!steadyMatrix(model, path, largestReal, largestImaginary))
                return false;
            exchangeStorage(model.aic, staging);
            ensureShape(model.wkk, n, n);
            return true;
        }
        alglib::complex_2d_array staging;
        if (!readRecords(model, reader, n, staging,
                         [](std::int64_t, alglib::complex& to, const std::complex<double>& v) {
                             to.x = v.real();
                             to.y = v.imag();
                         }))
            return false;
        exchangeStorage(model.ajj, staging);
        model.ajjFile = path;
        return true;
    });
    if (read)
        tellLaterContent(model, path, header, reader.laterContent());
    return read;
}

}  // namespace

bool readAicOp4Ascii(AeroModelData& model, const std::filesystem::path& path)
{
    return readOp4(model, path, Output4Reader::Format::Ascii, Target::Aic);
}

bool readAicOp4Binary(AeroModelData& model, const std::filesystem::path& path)
{
    return readOp4(model, path, Output4Reader::Format::Binary, Target::Aic);
}

bool readAjjOp4Ascii(AeroModelData& model, const std::filesystem::path& path)
{
    return readOp4(model, path, Output4Reader::Format::Ascii, Target::Ajj);
}

bool readAjjOp4Binary(AeroModelData& model, const std::filesystem::path& path)
{
    return readOp4(model, path, Output4Reader::Format::Binary, Target::Ajj);
}

}  // namespace aero
