#pragma once
// A 12 MiB file with fixture bytes in three runs and holes between them, twice:
// sparse.bin with the holes as holes, dense.bin with zeros written there. Ranges
// read or summed over both must give the same bytes, the sparse one reading only
// its runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "test_files.h"

namespace vantrel::test {

using runs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Fixture bytes in [0, 1 MiB), [5 MiB, 5 MiB + 300 KiB) and the last 64 KiB.
inline constexpr std::int64_t runs_size = 12 * MiB;
inline const runs runs_layout = {{0, MiB}, {5 * MiB, 5 * MiB + 300 * KiB}, {runs_size - 64 * KiB, runs_size}};

// A table's fixture over both files, written once for all its rows.
template <class Row>
class runs_files : public testing::TestWithParam<Row> {
protected:
    static void SetUpTestSuite()
    {
        dir = new temp_dir;
        write_fixture_runs(dir->path("sparse.bin"), runs_size, runs_layout);
        write_fixture_runs(dir->path("dense.bin"), runs_size, runs_layout, true);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    static inline temp_dir* dir = nullptr;
};

}  // namespace vantrel::test
