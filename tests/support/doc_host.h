// The tests' host of a document: HostOf(doc) is the RecordingHost the
// document is hosted by, attached on first use (a document already hosted by
// a RecordingHost keeps it). The hosts are kept until the program ends, so a
// host outlives its document whatever the order the test's objects go in.
// UseReporter hands the document's run reports to a test's receiver (any
// DocumentHost that overrides the run reports it wants).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "document/recording_host.h"
#include "document/wyl_doc.h"

namespace wyl::test {

inline RecordingHost& HostOf(CWYLDoc& doc) {
  if (auto* own = dynamic_cast<RecordingHost*>(&doc.Host())) return *own;
  static std::mutex lock;
  static std::vector<std::unique_ptr<RecordingHost>> hosts;
  std::lock_guard<std::mutex> l(lock);
  hosts.push_back(std::make_unique<RecordingHost>());
  doc.SetHost(hosts.back().get());
  return *hosts.back();
}

inline void UseReporter(CWYLDoc& doc, DocumentHost& receiver) {
  RecordingHost& h = HostOf(doc);
  DocumentHost* r = &receiver;
  h.onWorkerMessage = [r](int code, int value, const std::string& text) { r->OnWorkerMessage(code, value, text); };
  h.onBeep = [r](unsigned type) { r->OnBeep(type); };
  h.onNotifyPause = [r](int paused) { r->OnNotifyPause(paused); };
  h.onRefreshPainterPause = [r] { r->OnRefreshPainterPause(); };
  h.onQuickSaveName = [r](const std::string& name) { r->OnQuickSaveName(name); };
}

}  // namespace wyl::test
