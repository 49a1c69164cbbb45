# The library's configuration is assembled from content/config/sdk.json and the texts of content/texts/.
file(GLOB_RECURSE sdkTexts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/texts/*.json)
set(sdkConfig ${CMAKE_SOURCE_DIR}/content/config/sdk.json)
set(sdkModules ${CMAKE_SOURCE_DIR}/content/config/modules.json)
add_custom_command(
  OUTPUT ${LUMEX_GENERATED_DIR}/Core/config.json ${LUMEX_GENERATED_DIR}/Core/config_hash.txt
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/assemble_texts.py --config ${sdkConfig}
          --texts ${CMAKE_SOURCE_DIR}/content/texts --modules ${sdkModules} --output ${LUMEX_GENERATED_DIR}
          --version ${PROJECT_VERSION}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/assemble_texts.py ${sdkConfig} ${sdkModules} ${sdkTexts}
  COMMENT "Assembling the texts into Core/config.json")
add_custom_target(lumex_sdk_config DEPENDS ${LUMEX_GENERATED_DIR}/Core/config.json)
add_dependencies(lumex_sdk lumex_sdk_config)
