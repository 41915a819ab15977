// Little-endian byte streams of the host's file formats (their checksum is
// the platform's `zcCrc32`). The reader never reads past its end: a short
// read fails and stays failed.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

namespace host {

// The `size` low bytes of `v`, least significant first, from `out` on.
inline void putLittleEndian(std::uint8_t* out, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The same appended to `bytes`.
inline void appendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t v, int size) {
  // Byte by byte, inline: an insertion costs a call and a copy per value.
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Where a writer hands what it has encoded, a piece at a time, so that a
// large drawing never stands whole in memory on its way to a file.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False with the reason when the bytes cannot be taken; the writer stops.
  virtual bool take(const void* data, std::size_t size, std::wstring& error) = 0;
};

// Writes all `size` bytes to `fd`, through interruptions: false with
// errno set, 0 where the file took nothing.
inline bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = 0;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A writer hands its bytes over once it holds this many, at the end of a
// record: small enough to stay in the processor's cache, large enough that
// each hand-over is one cheap write.
inline constexpr std::size_t kSinkChunk = std::size_t{128} << 10;

// Hands what a writer holds to `sink` once it fills a chunk (`all`:
// whatever it holds), and empties it.
template <typename Bytes>
bool handOver(Bytes& held, ByteSink& sink, std::wstring& error, bool all = false) {
  if (held.size() < kSinkChunk && !(all && !held.empty())) return true;
  if (!sink.take(held.data(), held.size(), error)) return false;
  held.clear();
  return true;
}

class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  bool take(const void* data, std::size_t size, std::wstring&) override {
    out_.append(static_cast<const char*>(data), size);
    return true;
  }

 private:
  std::string& out_;
};

class ByteWriter {
 public:
  void u8(std::uint8_t v) { bytes_.push_back(v); }
  void u16(std::uint16_t v) { unsignedValue(v, 2); }
  void u32(std::uint32_t v) { unsignedValue(v, 4); }
  void u64(std::uint64_t v) { unsignedValue(v, 8); }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
  void real(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u64(bits);
  }
  // A byte count (uint32) and the UTF-8 bytes.
  void text(const std::string& utf8) {
    u32(static_cast<std::uint32_t>(utf8.size()));
    raw(utf8.data(), utf8.size());
  }
  void blob(const std::vector<std::uint8_t>& data) {
    u32(static_cast<std::uint32_t>(data.size()));
    raw(data.data(), data.size());
  }
  // A blob whose bytes `append` adds straight to bytes(), its size set
  // after them: no copy of its own.
  template <typename Append>
  void blobAppended(Append append) {
    const std::size_t at = bytes_.size();
    u32(0);
    append(bytes_);
    putLittleEndian(bytes_.data() + at, bytes_.size() - at - 4, 4);
  }
  void raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    // A short run (a name, a value of kept data) byte by byte, inline: the
    // vector's insertion costs a call and a copy of its own per run.
    if (size <= kShortRun) {
      for (std::size_t i = 0; i < size; ++i) bytes_.push_back(p[i]);
      return;
    }
    bytes_.insert(bytes_.end(), p, p + size);
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  static constexpr std::size_t kShortRun = 16;
  void unsignedValue(std::uint64_t v, int size) { appendLittleEndian(bytes_, v, size); }
  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  std::size_t left() const { return ok_ ? size_ - pos_ : 0; }
  bool atEnd() const { return ok_ && pos_ == size_; }
  std::size_t position() const { return pos_; }

  std::uint8_t u8() { return static_cast<std::uint8_t>(unsignedValue(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(unsignedValue(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(unsignedValue(4)); }
  std::uint64_t u64() { return unsignedValue(8); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  double real() {
    const std::uint64_t bits = u64();
    double v = 0.0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string text() {
    const std::uint32_t n = u32();
    std::string s;
    if (!take(n)) return s;
    s.assign(reinterpret_cast<const char*>(data_ + pos_ - n), n);
    return s;
  }
  // The blob where it lies in the input (valid as long as the input is).
  std::span<const std::uint8_t> blobView() {
    const std::uint32_t n = u32();
    if (!take(n)) return {};
    return {data_ + pos_ - n, n};
  }
  bool rawEquals(const void* expected, std::size_t size) {
    if (!take(size)) return false;
    return std::memcmp(data_ + pos_ - size, expected, size) == 0;
  }
  // A count of items of at least `itemSize` bytes each that the rest can
  // hold; anything larger marks the stream as failed.
  std::uint32_t count(std::size_t itemSize) {
    const std::uint32_t n = u32();
    if (ok_ && itemSize > 0 && n > left() / itemSize) ok_ = false;
    return ok_ ? n : 0;
  }
  bool skip(std::size_t n) { return take(n); }
  void fail() { ok_ = false; }

 private:
  bool take(std::size_t n) {
    if (!ok_ || n > size_ - pos_) {
      ok_ = false;
      return false;
    }
    pos_ += n;
    return true;
  }
  std::uint64_t unsignedValue(int n) {
    if (!take(static_cast<std::size_t>(n))) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t{data_[pos_ - n + i]} << (8 * i);
    return v;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace host
