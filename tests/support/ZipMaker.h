#pragma once

// ZIP archives for tests, made in memory with the library the program reads them with.

#include <QByteArray>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace sylvoran::testing {

using Entries = std::vector<std::pair<QByteArray, QByteArray>>; // name, bytes

// A ZIP archive made with the library the program reads them with.
inline QByteArray MakeZip(const Entries& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : entries) {
    // The library copies the bytes only when the archive is closed: they must live till then.
    zip_source_t* s = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    EXPECT_GE(zip_file_add(archive, name.constData(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  QByteArray out;
  zip_stat_t st;
  if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
    out.resize(qsizetype(st.size));
    zip_source_read(buffer, out.data(), st.size);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}

} // namespace sylvoran::testing
