pragma Singleton
import QtQuick

// The one place that names the interface's colours, sizes and type.
QtObject {
    readonly property color card: "#fff8ea"
    readonly property color lip: "#d9c7a5"
    readonly property color tray: "#24384a"
    readonly property color ink: "#2b2f36"
    readonly property color muted: "#75664a"
    readonly property color go: "#3aa757"
    readonly property color premium: "#2f8fd8"
    readonly property color collect: "#f08c1e"
    readonly property color stop: "#e2503c"
    readonly property color gold: "#f0b429"
    readonly property color disabled: "#b9b2a4"
    readonly property color neutral: "#8f98a3"
    readonly property color onColour: "#ffffff"
    readonly property color trayLip: "#1a2936"
    readonly property color track: "#e8dcc4"
    readonly property color shade: "#66000000"
    // Behind a screen that takes the player's whole attention, such as a reward, so that no pin reads through it.
    readonly property color deepShade: "#b3000000"
    // Behind a reward: the trays' night blue, so that a reward over a screen that is no longer drawn stands on the
    // game's own colour rather than on black.
    readonly property color rewardShade: "#eb1a2936"
    // A text's shadow, lighter at its top than at its foot.
    readonly property color textShadowTop: "#402b2f36"
    readonly property color textShadowBottom: "#a02b2f36"
    readonly property color grass: "#8cba5c"
    readonly property color sand: "#e3cf9a"
    readonly property color water: "#4fb3d4"

    // The testers' overlay: grey panels and small white type, apart from the game's own look.
    readonly property color testerSection: "#3b4752"
    readonly property color testerSubSection: "#4a5866"
    readonly property color testerButton: "#2f6fa8"
    readonly property color testerText: "#ffffff"
    readonly property color testerDim: "#b3b3b3"
    readonly property color testerConsole: "#cc101418"
    readonly property color testerFrame: "#ff0000"
    // A tester bar: green, or yellow for a warning, over a darker track.
    readonly property color testerFill: "#a600a600"
    readonly property color testerTrack: "#4d004d00"
    readonly property color testerWarningFill: "#a6a69903"
    readonly property color testerWarningTrack: "#4d4d4701"
    readonly property int testerTextSize: 22
    readonly property int testerLineSize: 18
    readonly property int testerRowHeight: 52

    // The named styles of texts that change their look with their meaning, such as a price the player cannot pay.
    readonly property var textStyles: ({
        "PrimaryDefault": ink, "SecondaryDefault": muted, "Normal": ink, "Light": onColour,
        "Success": go, "Error": stop
    })

    // Rarities, from the most common.
    readonly property var rarities: ["#9aa3ad", "#2f8fd8", "#9b59d0", "#f0b429"]

    readonly property int radius: 22
    readonly property int lipHeight: 8
    readonly property int controlHeight: 84
    readonly property int spacing: 24
    readonly property int gap: 16
    readonly property int smallRadius: 14

    readonly property string font: "Lato"
    readonly property int textSize: 30
    readonly property int smallTextSize: 24
    readonly property int headingSize: 44
    readonly property int largeTextSize: 34

    // Motion: quick, eased.
    readonly property int shortMotion: 150
    readonly property int motion: 250

    function rarityColour(index) {
        return rarities[Math.max(0, Math.min(rarities.length - 1, index))]
    }

    // The darker edge under a raised surface of this colour.
    function lipOf(colour) {
        return Qt.darker(colour, 1.35)
    }

    // The file of an icon that a prefab names itself, such as a close button's cross.
    function icon(key) {
        return key ? Qt.resolvedUrl("../../icons/" + key + ".svg") : ""
    }
}
