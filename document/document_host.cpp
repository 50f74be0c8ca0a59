#include "document/document_host.h"

namespace wyl {

DocumentHost& NullDocumentHost() {
  // Stateless: one instance serves every document nobody hosts.
  static DocumentHost host;
  return host;
}

}  // namespace wyl
