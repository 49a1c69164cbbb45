import QtQuick
import Lumex

// A stage's number, in a badge that turns gold once the stage is reached: on the track and beside the countdown.
Item {
    width: 200
    height: 88

    Script { type: "LiveOpsStageWidget"; fields: ({ stageText: number, imagePanel: badge }) }

    RoundedBox {
        anchors.centerIn: parent
        width: 84
        height: 84
        radius: 42
        color: Theme.card
        borderColor: Theme.lip
        borderWidth: 4
    }
    Icon {
        id: badge
        key: "Icon_PassLevel"
        anchors.centerIn: parent
        width: 72
        height: 72
        Script { type: "UIAddressableImage" }
    }
    Heading {
        id: number
        anchors.centerIn: parent
        font.pixelSize: Theme.largeTextSize
        style: Text.Outline
        styleColor: Theme.card
        wrapMode: Text.NoWrap
    }
}
