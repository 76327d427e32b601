// Lays every shipped illustration, portrait and score mark on one sheet.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/common/Catalogue.h"
#include "tools/sprites/ContactSheet.h"

// Exits with 2 for a wrong argument list, 1 when the sheet cannot be written or an exception is
// caught, and 0 on success.
int main(int argc, char** argv) {
  std::string catalogue = QV_CATALOGUE_DIR;
  int at = 1;
  // The index at points to ASSETS_DIR, with OUT.png right after it: argv[3] and argv[4] when the
  // flag is given, argv[1] and argv[2] otherwise.
  if (argc == 5 && std::string(argv[1]) == "--catalogue") {
    catalogue = argv[2];
    at = 3;
  } else if (argc != 3) {
    std::fprintf(stderr, "usage: make_contact_sheet [--catalogue DIR] ASSETS_DIR OUT.png\n");
    return 2;
  }
  try {
    const qvtools::Catalogue cat = qvtools::Catalogue::Read(catalogue);
    std::string error;
    if (!qvtools::ContactSheet::Write(cat, std::string(argv[at]) + "/Resources", argv[at + 1],
                                      &error)) {
      std::fprintf(stderr, "make_contact_sheet: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_contact_sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
