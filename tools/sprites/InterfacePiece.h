#pragma once
#include <string>
#include <vector>

#include "tools/sprites/Painter.h"

namespace qvtools {

// Widget pictures. They are white (with grey shading) so each widget tints
// them with its own colour; only their shape and light are drawn here.
class InterfacePiece {
public:
  struct Piece {
    std::string path;  // resource path under UI/
    Painter picture;
  };
  static std::vector<Piece> All();
};

}  // namespace qvtools
