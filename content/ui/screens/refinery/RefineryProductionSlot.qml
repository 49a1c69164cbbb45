import QtQuick
import Lumex
import Lumex.Widgets

// One production slot of a refinery: the product and what a run takes, and by its state the produce button, the
// time left with the finish-now and video buttons, or the claim button.
Item {
    id: root
    width: 320
    height: parent ? parent.height : 540
    readonly property string face: animator.tag

    Script {
        type: "RefineryProductionSlotPoolable"
        fields: ({ animator: animator, productionCurrencyIcon: productIcon, timeLeftText: time,
                   productionResourceAmount: amount, produceButton: produce, finishProductionButton: claim,
                   speedUpButton: speedUp, watchAdButton: watch, productionCosts: [firstCost, secondCost] })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Empty" }, { Name: "Producing_Started" }, { Name: "Producing" },
                     { Name: "Producing_Finished" }, { Name: "Finished" }, { Name: "Claimed" }]
        layers: [{
            Name: "Card", Entry: "Empty",
            States: [
                { Name: "Empty", Tag: "empty" },
                { Name: "Claimed", Tag: "empty", Duration: 0.2, Next: "Empty" },
                { Name: "Producing_Started", Tag: "producing", Duration: 0.2, Next: "Producing" },
                { Name: "Producing", Tag: "producing" },
                { Name: "Producing_Finished", Tag: "finished", Duration: 0.25, Next: "Finished" },
                { Name: "Finished", Tag: "finished" }
            ],
            Transitions: [
                { From: "Any", To: "Empty", Trigger: "Empty" },
                { From: "Any", To: "Claimed", Trigger: "Claimed" },
                { From: "Any", To: "Producing_Started", Trigger: "Producing_Started" },
                { From: "Any", To: "Producing", Trigger: "Producing" },
                { From: "Any", To: "Producing_Finished", Trigger: "Producing_Finished" },
                { From: "Any", To: "Finished", Trigger: "Finished" }
            ]
        }]
    }
    // A state change pops the card a little.
    scale: animator.progress < 1 && (animator.state === "Producing_Started" || animator.state === "Producing_Finished")
           ? 1 + 0.05 * Math.sin(Math.PI * animator.progress) : 1

    // What one run takes.
    component Cost: Item {
        id: cost
        width: 120
        height: 48
        Script { type: "ResourceWidget"; fields: ({ uiIcon: costIcon, amount: costAmount }) }
        AddressableIcon { id: costIcon; width: 44; height: 44; anchors.verticalCenter: parent.verticalCenter }
        Label { id: costAmount; x: 52; height: parent.height; wrapMode: Text.NoWrap }
    }

    Card {
        anchors.fill: parent
        Column {
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            spacing: Theme.gap

            Item {
                width: parent.width
                height: 120
                IconStrokeGroup { id: productIcon; width: 120; height: 120; anchors.horizontalCenter: parent.horizontalCenter }
                Label {
                    id: amount
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    color: Theme.go
                    font.pixelSize: Theme.largeTextSize
                    wrapMode: Text.NoWrap
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.gap
                Cost { id: firstCost }
                Cost { id: secondCost }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 44
                spacing: 8
                Icon { key: "Icon_Clock"; width: 36; height: 36; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    id: time
                    anchors.verticalCenter: parent.verticalCenter
                    color: root.face === "finished" ? Theme.go : Theme.ink
                    wrapMode: Text.NoWrap
                }
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            spacing: Theme.gap

            Button {
                id: produce
                width: parent.width
                Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["empty"] }) }
                Script { type: "UIButton" }
                Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
            }
            PriceButton { id: watch; width: parent.width; variant: "premium"; Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["producing"] }) } }
            PriceButton { id: speedUp; width: parent.width; variant: "premium"; Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["producing"] }) } }
            Button {
                id: claim
                width: parent.width
                colour: Theme.collect
                Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["finished"] }) }
                Script { type: "UIButton" }
                Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
            }
        }
    }
}
