// CSmartBuffer: a resizable byte block that takes small sizes from the heap
// and large ones from an anonymous memory mapping, so that very large image
// buffers need not fit one heap block. The owner sees one data pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace wyl {

class CSmartBuffer {
 public:
  static constexpr int kDefaultThreshold = 6750000;
  static constexpr size_t kMappingSlack = 6000;

  CSmartBuffer() = default;
  virtual ~CSmartBuffer() { Free(); }
  CSmartBuffer(const CSmartBuffer&) = delete;
  CSmartBuffer& operator=(const CSmartBuffer&) = delete;

  void SetThreshold(int bytes) { m_nThreshold = bytes; }
  // True when a block of `size` bytes exists afterwards. The same size as
  // the current block keeps it with its contents. A failed request leaves
  // no block and reports "Out of memory".
  bool Allocate(int64_t size);
  bool AllocateMapped(int64_t size);
  void Free();
  uint8_t* GetData() const { return m_pData; }
  bool IsAllocated() const { return m_pData != nullptr; }
  bool IsMapped() const { return m_pView != nullptr; }
  int64_t GetSize() const { return m_nSize; }
  size_t GetMappedLength() const { return m_nMappedLength; }

  static void SetMessageHook(std::function<void(const std::string&)> hook);

 private:
  int m_nThreshold = kDefaultThreshold;
  uint8_t* m_pData = nullptr;
  void* m_pView = nullptr;
  size_t m_nMappedLength = 0;
  int64_t m_nSize = 0;
};

}  // namespace wyl
