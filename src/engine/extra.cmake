lumex_always_optimise(
  ${folder}/mesh/mesh.cpp ${folder}/mesh/model_picture.cpp ${folder}/mesh/noise.cpp ${folder}/mesh/shapes.cpp)
