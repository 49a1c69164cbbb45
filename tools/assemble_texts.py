#!/usr/bin/env python3
"""Builds the library's shipped files: content/config/sdk.json with the texts of content/texts/<language>/*.json
under localization/languageTranslationsCollection, written as Core/config.json with its MD5 beside it; the list of the
library's modules; and the platform the build is for."""

import argparse
import datetime
import hashlib
import json
import pathlib
import sys


def fail(message):
    sys.exit(f"assemble_texts: {message}")


def load(path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        fail(f"{path}: {error}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--config", required=True, type=pathlib.Path)
    parser.add_argument("--texts", required=True, type=pathlib.Path)
    parser.add_argument("--modules", required=True, type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    parser.add_argument("--version", default="")
    arguments = parser.parse_args()

    config = load(arguments.config)
    localization = config.setdefault("localization", {})
    languages = localization.get("languages", [])
    translations = {}
    for folder in sorted(path for path in arguments.texts.iterdir() if path.is_dir()):
        code = folder.name.lower()
        language = next((entry for entry in languages
                         if entry.get("cultureInfoName", "").lower().split("-")[0] == code), None)
        if language is None:
            fail(f"{folder}: no language of the configuration has the code '{code}'")
        texts = translations.setdefault(language["name"].lower(), {})
        for file in sorted(folder.glob("*.json")):
            for key, text in load(file).items():
                if not isinstance(text, str):
                    fail(f"{file}: the text of '{key}' is not a text")
                if key in texts:
                    fail(f"{file}: '{key}' has a text already")
                texts[key] = text
    localization["languageTranslationsCollection"] = translations

    if arguments.version:
        # As the build pipeline's UpdateBuildInfo writes it; one build a version here.
        built = datetime.datetime.now(datetime.timezone.utc)
        config["BuildInfo"] = {
            "infoString": f"Lumex ({arguments.version} build:0 ({built:%Y-%m-%d}))",
            "version": arguments.version,
            "build": 0,
            "dateTimeText": f"{built:%m/%d/%Y %H:%M:%S}",
        }

    text = json.dumps(config, ensure_ascii=False, separators=(",", ":"))
    core = arguments.output / "Core"
    core.mkdir(parents=True, exist_ok=True)
    (core / "config.json").write_text(text, encoding="utf-8")
    (core / "config_hash.txt").write_text(hashlib.md5(text.encode("utf-8")).hexdigest(), encoding="utf-8")
    (core / "CoreModuleVersions.json").write_text(json.dumps(load(arguments.modules)), encoding="utf-8")
    (core / "BuildDefines").mkdir(exist_ok=True)
    # The build's platform by the library's number for it: Linux.
    (core / "BuildDefines" / "platformInfo").write_text("9", encoding="utf-8")


if __name__ == "__main__":
    main()
