import QtQuick
import QtQuick.Particles

// Sparkles for rewards and upgrades: a stream while `playing`, or a burst on demand.
Item {
    id: particles
    readonly property string kind: "Particles"
    property bool playing: false
    property color colour: Theme.gold
    property int rate: 40

    function burst(count) {
        emitter.burst(count)
    }

    ParticleSystem {
        id: system
        anchors.fill: parent
    }
    ItemParticle {
        system: system
        delegate: Rectangle {
            width: 14
            height: 14
            radius: 7
            color: particles.colour
        }
        fade: true
    }
    Emitter {
        id: emitter
        system: system
        anchors.centerIn: parent
        width: 20
        height: 20
        enabled: particles.playing
        emitRate: particles.rate
        lifeSpan: 700
        lifeSpanVariation: 200
        velocity: AngleDirection {
            angleVariation: 180
            magnitude: 320
            magnitudeVariation: 120
        }
        acceleration: PointDirection {
            y: 600
        }
    }
}
