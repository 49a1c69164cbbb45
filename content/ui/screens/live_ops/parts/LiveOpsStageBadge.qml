import QtQuick
import Lumex

// A stage's number, in a badge that turns gold once the stage is reached: on the track and beside the countdown.
Item {
    width: 200
    height: 88

    Script { type: "LiveOpsStageWidget"; fields: ({ stageText: number, imagePanel: badge }) }

    Icon {
        id: badge
        key: "Icon_StageBadge"
        anchors.centerIn: parent
        width: 84
        height: 84
    }
    Heading {
        id: number
        anchors.centerIn: parent
        font.pixelSize: Theme.largeTextSize
        wrapMode: Text.NoWrap
    }
}
